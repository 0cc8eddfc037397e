// The heap keeps large blocks in mappings of their own even after a very large one was freed, so
// the memory of pictures and buffers that come and go goes back to the system.
#include "app/heap_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>

namespace tv {
namespace {

// AddressSanitizer's allocator stands in for the C library's heap, whose settings these tests read.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ANOTHER_ALLOCATOR() GTEST_SKIP() << "AddressSanitizer's allocator stands in for the heap"
#else
#define SKIP_UNDER_ANOTHER_ALLOCATOR() (void)0
#endif

size_t OwnMappings() { return mallinfo2().hblks; }

// Written to, and seen by the compiler as used, so the allocation is not optimised away.
void* Touched(size_t bytes) {
  void* p = std::malloc(bytes);
  if (p) std::memset(p, 1, bytes);
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

TEST(HeapSettings, LargeBlocksStayInTheirOwnMappingsAfterABiggerOneIsFreed) {
  SKIP_UNDER_ANOTHER_ALLOCATOR();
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
      {2u * kOwnMappingBytes, true},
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

// What a frame takes from the heap and gives back stays at the heap's top, ready for the next
// frame, rather than going back to the system and being faulted in again.
TEST(HeapSettings, MemoryFreedAtTheTopOfTheHeapStaysForTheNextFrame) {
  SKIP_UNDER_ANOTHER_ALLOCATOR();
  TuneHeap();
  std::vector<void*> frame;
  const size_t before = mallinfo2().arena;
  for (size_t i = 0; i < (2u << 20) / (64u << 10); ++i) frame.push_back(Touched(64u << 10));  // 2 MB
  const size_t grown = mallinfo2().arena;
  ASSERT_GT(grown, before) << "the blocks came from the heap's top";
  for (auto it = frame.rbegin(); it != frame.rend(); ++it) std::free(*it);
  EXPECT_EQ(mallinfo2().arena, grown) << "kept, not trimmed";
}

}  // namespace
}  // namespace tv
#endif
