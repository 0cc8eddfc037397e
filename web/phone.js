// What the page adds for a phone: the canvas fills the window in either orientation (SDL follows
// the window's size, the game its own orientation rules), the browser's back gesture is the
// game's back key, and the motion sensor's permission is asked for at the first tap where the
// browser wants one (iOS Safari). DeviceMotion itself is read by page_input_web.cpp.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Back: one history entry of our own; going back from it is the back key, and the entry is put
  // back so the next back is caught too.
  history.pushState({ tarvona: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ tarvona: true }, '');
    if (Module._tarvona_back_pressed) Module._tarvona_back_pressed();
  });

  var asked = false;
  function askForMotion() {
    if (asked) return;
    asked = true;
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().then(function (answer) {
        if (answer !== 'granted') console.warn('input: motion not allowed; shake with the Space key');
      }).catch(function (err) { console.warn('input: motion permission: ' + err); });
    }
  }
  // On a phone the first tap also takes the whole screen and, where the browser allows it (in
  // full screen only), turns it to the game's own orientation; where it does not, the game lays
  // itself out in the shape it is given, as in a desktop window.
  var turned = false;
  function takeTheScreen() {
    if (turned || !window.matchMedia || !matchMedia('(pointer: coarse)').matches) return;
    turned = true;
    var state = Module._tarvona_state_json ? Module.tarvonaState() : null;
    var wanted = state && /^Landscape/.test(state.orientation) ? 'landscape'
      : state && /^Portrait/.test(state.orientation) ? 'portrait' : null;
    var el = document.documentElement;
    if (!el.requestFullscreen || document.fullscreenElement) return;
    el.requestFullscreen().then(function () {
      if (wanted && screen.orientation && screen.orientation.lock) return screen.orientation.lock(wanted);
    }).catch(function () {});
  }
  window.addEventListener('touchend', function () { askForMotion(); takeTheScreen(); }, { capture: true });
  window.addEventListener('pointerup', askForMotion, { capture: true });
});

// Once the game runs, tell SDL the window's size (it follows later changes itself).
Module.postRun = Module.postRun || [];
Module.postRun.push(function () { setTimeout(function () { window.dispatchEvent(new Event('resize')); }, 0); });

// The state dump the desktop prints with --dump-state, as an object (null before the first frame).
Module.tarvonaState = function () { return JSON.parse(UTF8ToString(Module._tarvona_state_json())); };

// The game has ended (its Quit, or the back key on the menu): the last picture goes, the page
// says so, and a tap or a key starts the game again.
Module.tarvonaEnded = function () {
  var status = document.getElementById('status');
  if (Module.canvas) Module.canvas.style.visibility = 'hidden';
  if (status) {
    status.textContent = 'Tarvona \u00b7 \u21bb';
    status.style.font = '28px sans-serif';
    status.style.display = 'block';
  }
  Module.tarvonaHasEnded = true;
  // Armed a moment later, so the tap that quit does not also start it again.
  setTimeout(function () {
    function again() { location.reload(); }
    window.addEventListener('pointerup', again, { once: true });
    window.addEventListener('keyup', again, { once: true });
  }, 500);
};
