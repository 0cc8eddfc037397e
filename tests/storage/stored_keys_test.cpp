#include <gtest/gtest.h>

#include <set>
#include <string>

#include "storage/save_load_data.h"
#include "storage/stored_keys.h"

namespace tv {
namespace {

// Two entries under one key would read each other's values; a key ending in the check suffix
// would be taken for another key's check copy.
TEST(StoredKeys, EachKeyIsCataloguedOnceAndNoneLooksLikeACheckCopy) {
  std::set<std::string> seen;
  const std::string suffix = SaveLoadData::kCheckSuffix;
  for (const stored::Key& k : stored::kAll) {
    const std::string name = k.name;
    EXPECT_TRUE(seen.insert(name).second) << name << " is catalogued twice";
    EXPECT_FALSE(name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        << name;
    if (k.checked) {
      EXPECT_EQ(k.type, PrefType::String) << name << ": a checked value is written as text";
    }
  }
}

}  // namespace
}  // namespace tv
