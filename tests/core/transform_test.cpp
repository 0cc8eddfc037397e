// World poses are kept once worked out; the promise: whatever changes, and wherever in the tree,
// the next answer is the one worked out afresh from the local values.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace tv {
namespace {

// The world matrix from the local values alone, up the parent chain.
Mat4 Fresh(const Transform& t) {
  // Read right to left, a point is scaled, then turned, then moved, which puts it in the parent's
  // frame. Only local values are read here, so a stale kept matrix cannot leak into the expected
  // answer.
  const Mat4 m = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1), t.localScale());
  // The parent's matrix goes on the left, so a leaf's point passes through leaf, middle and top in
  // that order. An object without a parent ends the recursion.
  return t.parent() ? Fresh(*t.parent()) * m : m;
}

// glm stores matrices by column, so a[c][r] is column c, row r, and column 3 holds the
// translation. The comparison allows 1e-4 because the two sides may round differently.
void ExpectSame(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

TEST(Transform, EveryChangeAnywhereInTheTreeIsSeenByTheNextAnswer) {
  struct Case {
    const char* what;
    std::function<void(Engine&, Transform& top, Transform& mid, Transform& leaf, Transform& other)> change;
  };
  const Case cases[] = {
      {"the top moves", [](Engine&, Transform& top, Transform&, Transform&, Transform&) { top.SetLocalPosition(Vec3(3, -1, 2)); }},
      {"the middle turns", [](Engine&, Transform&, Transform& mid, Transform&, Transform&) { mid.SetLocalRotation(EulerToQuat(Vec3(0, 40, 10))); }},
      {"the middle grows", [](Engine&, Transform&, Transform& mid, Transform&, Transform&) { mid.SetLocalScale(Vec3(2, 1, 3)); }},
      {"the top is set by Euler angles", [](Engine&, Transform& top, Transform&, Transform&, Transform&) { top.SetLocalEulerAngles(Vec3(30, 0, 0)); }},
      {"the middle is placed in the world", [](Engine&, Transform&, Transform& mid, Transform&, Transform&) { mid.SetPosition(Vec3(-4, 5, 1)); }},
      {"the middle is turned in the world", [](Engine&, Transform&, Transform& mid, Transform&, Transform&) { mid.SetRotation(EulerToQuat(Vec3(5, 5, 90))); }},
      {"the top rotates about an axis", [](Engine&, Transform& top, Transform&, Transform&, Transform&) { top.Rotate(Vec3(0, 1, 0), 25); }},
      {"the middle rotates in its own frame", [](Engine&, Transform&, Transform& mid, Transform&, Transform&) { mid.Rotate(Vec3(1, 0, 0), 15, false); }},
      {"the leaf moves under another parent", [](Engine&, Transform&, Transform&, Transform& leaf, Transform& other) { leaf.SetParent(&other, false); }},
      {"the middle leaves the top", [](Engine&, Transform&, Transform& mid, Transform&, Transform&) { mid.SetParent(nullptr, false); }},
      {"the top is destroyed, the leaf kept", [](Engine& e, Transform& top, Transform&, Transform& leaf, Transform& other) {
         leaf.SetParent(&other, false);
         other.SetLocalPosition(Vec3(1, 1, 1));
         // The leaf has already gone to `other`, so it is outside the top's subtree when the
         // destruction is asked for.
         e.Destroy(top.gameObject());
         e.RunFrame(1.0f / 60);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    Transform& top = e.CreateObject("top")->transform();
    Transform& mid = e.CreateObject("mid", &top)->transform();
    Transform& leaf = e.CreateObject("leaf", &mid)->transform();
    Transform& other = e.CreateObject("other")->transform();
    top.SetLocalPosition(Vec3(1, 2, 3));
    top.SetLocalEulerAngles(Vec3(0, 90, 0));
    mid.SetLocalPosition(Vec3(0, 1, 0));
    mid.SetLocalScale(Vec3(2, 2, 2));
    // Before any change the leaf stands at (1, 3, 1): scaled by 2 and raised by the middle it is
    // (2, 1, 0), the top's quarter turn about Y makes that (0, 1, -2), and its position adds (1,
    // 2, 3).
    leaf.SetLocalPosition(Vec3(1, 0, 0));
    other.SetLocalPosition(Vec3(-2, 0, 0));
    // Asked first, so whatever is kept is kept from before the change.
    for (Transform* t : {&top, &mid, &leaf, &other}) {
      (void)t->localToWorld();
      (void)t->InverseTransformPoint(Vec3(1, 1, 1));
    }
    const Mat4 before = leaf.localToWorld();
    c.change(e, top, mid, leaf, other);
    const Mat4 fresh = Fresh(leaf);
    // A case that left the leaf in place would pass even with a stale matrix, so each one has to
    // prove that it changes the answer.
    EXPECT_NE(before, fresh) << "the case must move the leaf";
    ExpectSame(leaf.localToWorld(), fresh);
    const Vec3 p(0.5f, -2, 4);
    // Going out and back lands on p only if both directions use the same pose; an old inverse
    // paired with a new matrix would miss it.
    const Vec3 back = leaf.InverseTransformPoint(leaf.TransformPoint(p));
    EXPECT_NEAR(glm::length(back - p), 0, 1e-4f) << "the inverse is the new one too";
    EXPECT_NEAR(glm::length(leaf.position() - Vec3(fresh[3])), 0, 1e-4f);
  }
}

}  // namespace
}  // namespace tv
