/*
 * Runs one command given as a list of words and answers with an exit code. RunPrefsCommand checks
 * the number of words before it touches the store, then reads or writes through the PrefStore
 * interface; set has its own parser because it takes options. Results go to one stream and
 * complaints to the other, so output can be piped on without messages mixed in.
 */
#include "platform/prefs/prefs_command.h"

#include <cmath>
#include <optional>
#include <ostream>

#include "platform/prefs/pref_text_internal.h"

namespace tv {

namespace {

constexpr const char* kUsage =
    "usage: prefs list | get KEY | set KEY VALUE [--type string|int|float] | delete KEY";

int Usage(std::ostream& err, const std::string& why) {
  err << "prefs: " << why << "\n" << kUsage << "\n";
  return 2;
}

// Keeps one entry on one line whatever the key or value holds.
std::string Escaped(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// The entry is taken from List() because that carries the text whatever the type, where a typed
// getter would answer its default for a key of another type. Asking HasKey first spares listing
// the store for a missing key.
std::optional<PrefEntry> Find(PrefStore& store, const std::string& key) {
  if (!store.HasKey(key)) return std::nullopt;
  for (PrefEntry& e : store.List()) {
    if (e.key == key) return std::move(e);
  }
  return std::nullopt;
}

// Options may stand anywhere among the words, and the last type given wins. Nothing is written
// until the words are counted and the value has parsed.
int Set(PrefStore& store, const std::vector<std::string>& args, std::ostream& err) {
  std::vector<std::string> words;
  PrefType type = PrefType::String;
  bool options = true;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the first "--" is swallowed: "set -- -- x" stores x under the key "--".
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "--type" || a.rfind("--type=", 0) == 0)) {
      std::string name;
      if (a == "--type") {
        if (i + 1 >= args.size()) return Usage(err, "--type needs string, int or float");
        name = args[++i];
      } else {
        // Skips the seven characters of "--type=". With nothing after them the name is empty and
        // is refused as an unknown type.
        name = a.substr(7);
      }
      const auto t = ParsePrefType(name);
      if (!t) return Usage(err, "unknown type \"" + name + "\" (string, int or float)");
      type = *t;
    } else {
      // An unknown option such as "--foo" also lands here and counts as a word.
      words.push_back(a);
    }
  }
  if (words.size() != 2) return Usage(err, "set takes a KEY and a VALUE");
  const std::string& key = words[0];
  const std::string& value = words[1];
  switch (type) {
    case PrefType::String: store.SetString(key, value); break;
    case PrefType::Int: {
      const auto v = ParsePrefInt(value);
      if (!v) return Usage(err, "\"" + value + "\" is not a 32-bit whole number");
      store.SetInt(key, *v);
      break;
    }
    case PrefType::Float: {
      const auto v = ParsePrefFloat(value);
      if (!v || !std::isfinite(*v)) return Usage(err, "\"" + value + "\" is not a finite number");
      store.SetFloat(key, *v);
      break;
    }
  }
  store.Save();
  // The setters return nothing, so a refused write shows only by asking the store afterwards.
  if (!store.canSave()) {
    err << "prefs: \"" << key << "\" was not stored: the store refused the write\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunPrefsCommand(PrefStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  if (args.empty()) return Usage(err, "no command");
  const std::string& cmd = args[0];
  if (cmd == "list") {
    if (args.size() != 1) return Usage(err, "list takes nothing more");
    for (const PrefEntry& e : store.List()) {
      out << Escaped(e.key) << '\t' << PrefTypeName(e.type) << '\t' << Escaped(e.text) << '\n';
    }
    return 0;
  }
  if (cmd == "get" || cmd == "delete") {
    if (args.size() != 2) return Usage(err, cmd + " takes one KEY");
    const std::string& key = args[1];
    if (cmd == "get") {
      const auto e = Find(store, key);
      if (!e) {
        // Find answers nullopt both for a missing key and for a failed read; lastRead() tells the
        // two apart.
        if (store.lastRead() == ReadState::Unreadable)
          err << "prefs: the store could not be read (another program holds it?); \"" << key << "\" is not known\n";
        else
          err << "prefs: no key \"" << key << "\"\n";
        return 1;
      }
      out << e->text << '\n';
      return 0;
    }
    if (!store.HasKey(key)) {
      err << "prefs: no key \"" << key << "\"\n";
      return 1;
    }
    store.DeleteKey(key);
    store.Save();
    return 0;
  }
  if (cmd == "set") return Set(store, args, err);
  return Usage(err, "unknown command \"" + cmd + "\"");
}

}  // namespace tv
