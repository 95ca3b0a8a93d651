import os, sys
sys.dont_write_bytecode = True  # nothing cached beside the sources
sys.path.insert(0, os.path.dirname(__file__))
from schema import RECORDS
from gen import by_name, cap, ns_of

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'jom', 'fuzz', 'ViewVisitor.cpp')

def q(name):
    return '::' + ns_of(by_name[name][2]) + '::' + name

def depth_of(name):
    d, p = 0, by_name[name][3]
    while p:
        d, p = d + 1, by_name[p][3]
    return d

decls = ['void visitView(%s& view, Walk& walk);' % q(r[1]) for r in RECORDS]
bodies = []
for code, name, pkg, parent, doc, fields in RECORDS:
    b = ['void visitView(%s& view, Walk& walk) {' % q(name)]
    if parent:
        b.append('    visitView(static_cast<%s&>(view), walk);' % q(parent))
    for f, k in fields:
        g = 'view.get%s()' % cap(f)
        if k in ('i', 'f', 'b'):
            b.append('    walk.use(%s);' % g)
        elif k == 's':
            b.append('    walk.use(%s.size());' % g)
        elif k == 'd':
            b.append('    walk.value(%s);' % g)
        elif k == 'L:int':
            b.append('    walk.ints(%s);' % g)
        elif k == 'L:dynamic':
            b.append('    walk.values(%s);' % g)
        elif k.startswith('L:'):
            b.append('    {')
            b.append('        auto& list = %s;' % g)
            b.append('        for (int i = 0; i < list.length() && walk.take(); ++i)')
            b.append('            step(list.getNextObject(), walk);')
            b.append('    }')
        elif k.startswith('E:'):
            b.append('    step(%s, walk);' % g)
    if not fields and not parent:
        b.append('    (void)view;')
        b.append('    (void)walk;')
    b.append('}')
    bodies.append('\n'.join(b))
order = sorted(RECORDS, key=lambda r: -depth_of(r[1]))
disp = ['void visitRecord(::jom::core::JomObject& object, Walk& walk) {']
for r in order:
    disp.append('    if (auto* view = dynamic_cast<%s*>(&object))' % q(r[1]))
    disp.append('        return step(*view, walk);')
disp.append('}')
includes = sorted('#include "%s/%s.h"' % (r[2].replace('.', '/'), r[1]) for r in RECORDS)
text = '''// Every getter of every record view, generated from the schema's field tables, for the fuzzer.
#include "fuzz/ViewVisitor.h"

%s
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"

namespace jomfuzz {

namespace {

%s

template <class View>
void step(View& view, Walk& walk) {
    if (walk.take())
        visitView(view, walk);
}

%s

} // namespace

%s

} // namespace jomfuzz
''' % ('\n'.join(includes), '\n'.join(decls), '\n\n'.join(bodies), '\n'.join(disp))
os.makedirs(os.path.dirname(OUT), exist_ok=True)
open(OUT, 'w').write(text)
