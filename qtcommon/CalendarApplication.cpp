#include "CalendarApplication.h"

#include <QMessageBox>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

void TuneAllocator()
{
    // Page faults are most of a window's start-up. Setting a font up, Qt
    // copies one of its tables whole and frees the copy at once (the Ming
    // font's bitmap index is 400 KB, a 512 KiB block). glibc would map fresh
    // memory for the first copy and then take later ones from a heap it trims
    // after each, touching new pages every time. With fixed limits such blocks,
    // and the window's backing image (0.7 or 1.2 MB), come from the heap, and
    // pages freed there stay for what follows.
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
    // The heap's first 1.5 MiB are then made present in one call rather than
    // a fault at a time: on a virtual machine, where a fault costs some 15 µs,
    // that halves their cost. Either window's heap holds more than that by its
    // first frame, so its peak memory stays as it was. (Before Linux 5.14 the
    // call fails and the pages fault in as before.)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    constexpr std::size_t StartHeap = 3 << 19;
    if (void* block = std::malloc(StartHeap)) {
        const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + StartHeap) & ~(page - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
        std::free(block);
    }
}

namespace {
std::function<void(const QString&)> exceptionReporter;
}

void SetExceptionReporter(std::function<void(const QString&)> reporter) { exceptionReporter = std::move(reporter); }

void ReportHandlerException(const QString& message)
{
    if (exceptionReporter) {
        exceptionReporter(message);
        return;
    }
    QWidget* parent = QApplication::activeWindow();
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
}

CalendarApplication::CalendarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CalendarApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportHandlerException(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportHandlerException(u"Unknown error"_qs);
    }
    return false;
}
