/*
 * Places a list view on its block: a 4-byte count, a 4-byte element type code, then the elements.
 * On a reader, setAddress takes length, type and stride from the block; on a writer, allocateNew
 * makes a block from the type and stride the view already has.
 */
#include "jom/io/JomListBase.h"

#include "jom/core/JomType.h"
#include "jom/io/JomIO.h"
#include "runtime/Error.h"

#include <algorithm>
#include <string>

namespace jom::io {

namespace {

constexpr int intSize = 4;

// A count read from a file never exceeds what the bytes after the block header can hold, so no loop
// over a list runs longer than the file is long. Zero-sized elements count as one byte each.
void checkExtent(int block, int count, int stride, int fileLength) {
    // The sums are done in 64 bits so that count times stride can't wrap. For a block at 100 in a
    // 200-byte file, first is 108 and room is 92, so 23 elements of 4 bytes fit and 24 throw.
    long long first = static_cast<long long>(block) + 2 * intSize;
    long long room = fileLength - first;
    long long needed = static_cast<long long>(count) * std::max(stride, 1);
    if (count < 0 || (count > 0 && (block < 0 || room < needed)))
        throw runtime::TextError("jom: list at offset " + std::to_string(block) + " holds " +
                                 std::to_string(count) + " elements of " + std::to_string(stride) +
                                 " bytes, past the end of the data (" + std::to_string(fileLength) +
                                 " bytes)");
}

} // namespace

JomListBase::JomListBase(std::shared_ptr<JomIO> data, const core::JomType* type)
    : JomObject(std::move(data)), type(type), elementSize(type ? type->getSize() : 0) {}

void JomListBase::setAddress(int address) {
    m_address = address;
    // Without a reader only the address is recorded; type and stride stay as they were for
    // allocateNew.
    if (!m_data->isReader())
        return;
    if (address == 0) {
        _length = 0;
        elementAddress = 0;
        elementSize = 0;
        type = nullptr;
        return;
    }
    m_data->checkPointer(address, "list");
    int count = m_data->readInt(address);
    const core::JomType* elementType = m_data->readTypecode(address + intSize);
    int stride = elementType ? elementType->getSize() : 0;
    if (count != 0)
        checkExtent(address, count, stride, m_data->getLength());
    // Assigned after the checks, so a block that throws leaves the old length, type and cursor.
    _length = count;
    type = elementType;
    elementSize = stride;
    elementAddress = address + 2 * intSize;
}

int JomListBase::allocateNew(int count) {
    if (!m_data->isWriter())
        throw runtime::TextError("Can't allocate new objects when reading");
    if (count < 0)
        throw runtime::TextError("jom: a list cannot hold " + std::to_string(count) + " elements");
    _length = count;
    // Three elements of 8 bytes reserve 8 + 24 = 32 bytes.
    m_address = m_data->allocate(2 * intSize + count * elementSize);
    m_data->writeInt(m_address, count);
    m_data->writeTypecode(m_address + intSize, type);
    elementAddress = m_address + 2 * intSize;
    return m_address;
}

} // namespace jom::io
