// Working pictures of the effects, large ones in 2 MB memory pages.
#include "platform/imaging/pixel_rows.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace vem::imaging {

QImage newPicture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
#ifdef __linux__
    constexpr size_t page = size_t(2) << 20;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // Smaller pictures gain little; beyond 2^31 bytes QImage's own limits decide.
    if (bytes >= 2 * page && bytes < (size_t(1) << 31)) {
        const size_t size = (bytes + page - 1) / page * page;
        if (void* memory = std::aligned_alloc(page, size)) {
            madvise(memory, size, MADV_HUGEPAGE); // a refusal leaves ordinary pages
            return QImage(static_cast<uchar*>(memory), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
                          [](void* p) { std::free(p); }, memory);
        }
    }
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

} // namespace vem::imaging
