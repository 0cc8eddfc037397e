// The heap keeps large blocks in mappings of their own even after a very large one was freed, so
// the memory of pictures and buffers that come and go goes back to the system.
#include "app/heap_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>

namespace tv {
namespace {

size_t OwnMappings() { return mallinfo2().hblks; }

// Written to, and seen by the compiler as used, so the allocation is not optimised away.
void* Touched(size_t bytes) {
  void* p = std::malloc(bytes);
  if (p) std::memset(p, 1, bytes);
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

TEST(HeapSettings, LargeBlocksStayInTheirOwnMappingsAfterABiggerOneIsFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator stands in for the C library's heap";
#endif
  TuneHeap();
  // Freeing a mapped block this large is what makes the library move its bound up to its size.
  std::free(Touched(16u << 20));
  const struct {
    size_t bytes;
    bool ownMapping;
  } cases[] = {
      {1024, false},
      {kOwnMappingBytes / 2, false},
      {kOwnMappingBytes + 4096, true},
      {1u << 20, true},
      {6u << 20, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const size_t before = OwnMappings();
    void* p = Touched(c.bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(OwnMappings(), before + (c.ownMapping ? 1 : 0));
    std::free(p);
    EXPECT_EQ(OwnMappings(), before);  // a mapped block goes back when freed
  }
}

}  // namespace
}  // namespace tv
#endif
