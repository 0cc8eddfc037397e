#include "app/heap_settings.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tv {

void TuneHeap() {
#if defined(__GLIBC__)
  // A fixed threshold also turns off the library's raising of it (and of the trim threshold).
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
#endif
}

}  // namespace tv
