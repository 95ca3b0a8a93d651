#pragma once

#include "jom/io/JomDynamicHelper.h"
#include "jom/io/JomListBase.h"

namespace jom::io {

// A cursor over a list of dynamic values, 8 bytes each: every read decodes the element under the cursor.
class JomDynamicList : public JomListBase {
public:
    explicit JomDynamicList(std::shared_ptr<JomIO> data);

    runtime::Dynamic readObject();
    runtime::Dynamic readObjectUsingPool(JomDynamicHelper::ObjectPool& pool);
    void writeObject(const runtime::Dynamic& value);
};

} // namespace jom::io
