// libFuzzer target: any bytes as a DBF file. Opening, walking, typed reads, a tag and a filter
// must either work or raise dbf::Error; anything else is a bug.
#include "dbf/table.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// One private folder per process: the table and the index the tag writes beside it.
char folderName[] = "/tmp/fuzz_dbf_XXXXXX";

const std::string& folder() {
    static const std::string dir = [] {
        if (!::mkdtemp(folderName)) std::abort();
        std::atexit([] { ::rmdir(folderName); });
        return std::string(folderName);
    }();
    return dir;
}

void readAll(dbf::Table& t) {
    for (t.goTop(); !t.eof(); t.skip()) {
        (void)t.rawRecord();
        (void)t.isDeleted();
        for (int i = 0; i < t.fieldCount(); ++i) {
            const dbf::FieldInfo& f = t.field(i);
            (void)t.getString(f.name);
            (void)t.getTrimmed(f.name);
            (void)t.isBlank(f.name);
            if (f.type == 'D')
                (void)t.getDate(f.name);
            else {
                (void)t.getInt(f.name);
                (void)t.getDouble(f.name);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/in.dbf";
    const std::string index = folder() + "/in.nsx";
    ::unlink(index.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += std::size_t(n);
    }
    ::close(fd);

    try {
        dbf::Table t;
        t.open(path);
        readAll(t);
        for (int i = 0; i < t.fieldCount(); ++i) {
            if (t.field(i).type != 'C') continue;
            const std::string name = t.field(i).name;
            try {
                t.setOrder(t.createTag("FZ", "UPPER(" + name + ")"));
                readAll(t);
                (void)t.seek("A");
                t.setFilter(".NOT. EMPTY(" + name + ")");
                readAll(t);
                t.goBottom();
                t.skip(-3);
            } catch (const dbf::Error&) {
                // a field name the expression parser does not take
            }
            break;
        }
        t.setHideDeleted(true);
        readAll(t);
        t.close();
    } catch (const dbf::Error&) {
    }
    ::unlink(index.c_str());
    ::unlink(path.c_str());
    return 0;
}
