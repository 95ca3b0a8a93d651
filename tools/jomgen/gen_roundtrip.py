# Writes the records' round-trip test from schema.py; gen.py writes it too, with the views.
import os, sys
sys.dont_write_bytecode = True  # nothing cached beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schema import RECORDS
from gen import by_name, cap, ns_of
import output

OUT = 'tests/jom/records/RecordRoundTripTest.cpp'

class Gen:
    def __init__(self):
        self.n = 0
        self.var = 0
    def next(self):
        self.n += 1
        return self.n
    def v(self, prefix):
        self.var += 1
        return '%s%d' % (prefix, self.var)

def all_fields(name):
    rec = by_name[name]
    parent = rec[3]
    return (all_fields(parent) if parent else []) + rec[5]

def scalar(g, code, name, field, kind, view, depth):
    n = g.next()
    getter = '%s.get%s()' % (view, cap(field))
    if kind == 'i':
        val = code * 1000 + n
        if n % 3 == 0: val = -val
        return str(val), ['EXPECT_EQ(%s, %d);' % (getter, val)]
    if kind == 'f':
        val = n + 0.25
        return repr(val), ['EXPECT_EQ(%s, %r);' % (getter, val)]
    if kind == 'b':
        val = n % 2 == 1
        return ('true' if val else 'false'), ['EXPECT_%s(%s);' % ('TRUE' if val else 'FALSE', getter)]
    if kind == 's':
        text = '%s.%s' % (name, field)
        return '"%s"' % text, ['EXPECT_EQ(%s, "%s");' % (getter, text)]
    if kind == 'd':
        k = n % 8
        if k == 0: return str(n), ['EXPECT_EQ(%s, Dynamic(%d));' % (getter, n), 'EXPECT_TRUE(%s.isInt());' % getter]
        if k == 1: return repr(n + 0.5), ['EXPECT_EQ(%s, Dynamic(%r));' % (getter, n + 0.5), 'EXPECT_TRUE(%s.isFloat());' % getter]
        if k == 2: return '"d%d"' % n, ['EXPECT_EQ(%s, Dynamic("d%d"));' % (getter, n)]
        if k == 3: return 'true', ['EXPECT_EQ(%s, Dynamic(true));' % getter]
        if k == 4: return 'array({%d, "a"})' % n, ['expectArrayOfIntAndText(%s, %d, "a");' % (getter, n)]
        if k == 5: return 'map({{"k", %d}})' % n, ['expectOneEntryMap(%s, "k", %d);' % (getter, n)]
        if k == 6: return 'record("JomPoint", {{"x", %d}, {"y", %d}})' % (n, n + 1), ['expectPoint(%s, %d, %d);' % (getter, n, n + 1)]
        return 'nullptr', ['EXPECT_TRUE(%s.isNull());' % getter]
    raise ValueError(kind)

def record_fields(g, name, view, depth):
    code = by_name[name][0]
    entries, checks = [], []
    for field, kind in all_fields(name):
        getter = '%s.get%s()' % (view, cap(field))
        if kind in ('i', 'f', 'b', 's', 'd'):
            val, c = scalar(g, code, name, field, kind, view, depth)
            entries.append('{"%s", %s}' % (field, val))
            checks += c
        elif kind == 'L:int':
            n = g.next()
            vals = [n, n + 1, -n]
            entries.append('{"%s", array({%s})}' % (field, ', '.join(map(str, vals))))
            lv = g.v('ints')
            checks.append('auto& %s = %s;' % (lv, getter))
            checks.append('ASSERT_EQ(%s.length(), 3);' % lv)
            for x in vals:
                checks.append('EXPECT_EQ(%s.readInt(), %d);' % (lv, x))
        elif kind == 'L:dynamic':
            n = g.next()
            entries.append('{"%s", array({%d, "s%d", %r})}' % (field, n, n, n + 0.5))
            lv = g.v('values')
            checks.append('auto& %s = %s;' % (lv, getter))
            checks.append('ASSERT_EQ(%s.length(), 3);' % lv)
            checks.append('EXPECT_EQ(%s.readObject(), Dynamic(%d));' % (lv, n))
            checks.append('EXPECT_EQ(%s.readObject(), Dynamic("s%d"));' % (lv, n))
            checks.append('EXPECT_EQ(%s.readObject(), Dynamic(%r));' % (lv, n + 0.5))
        elif kind.startswith('L:'):
            element = kind[2:]
            count = 2 if depth == 0 else 1
            lv = g.v('list')
            checks.append('auto& %s = %s;' % (lv, getter))
            checks.append('ASSERT_EQ(%s.length(), %d);' % (lv, count))
            items = []
            for i in range(count):
                ev = g.v('element')
                e_entries, e_checks = record_fields(g, element, ev, depth + 1)
                items.append('map({%s})' % ', '.join(e_entries))
                checks.append('{')
                checks.append('auto& %s = %s.getNextObject();' % (ev, lv))
                checks += e_checks
                checks.append('}')
            entries.append('{"%s", array({%s})}' % (field, ', '.join(items)))
        elif kind.startswith('E:'):
            element = kind[2:]
            ev = g.v('embedded')
            e_entries, e_checks = record_fields(g, element, ev, depth + 1)
            entries.append('{"%s", map({%s})}' % (field, ', '.join(e_entries)))
            checks.append('{')
            checks.append('auto& %s = %s;' % (ev, getter))
            checks += e_checks
            checks.append('}')
    return entries, checks

HEAD = '''// Every record type written by the writer from values by field name, then read back through its view's
// getters, inherited fields and nested lists included.
#include "JomTestSupport.h"

%s
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomList.h"

#include <gtest/gtest.h>

namespace {

using namespace jomtest;
using runtime::Dynamic;

void expectPoint(const Dynamic& value, double x, double y) {
    auto point = value.objectAs<com::vantrel::io::jom::shape::JomPoint>();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->getX(), x);
    EXPECT_EQ(point->getY(), y);
}

void expectArrayOfIntAndText(const Dynamic& value, int number, const char* text) {
    auto list = value.objectAs<jom::io::JomDynamicList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 2);
    EXPECT_EQ(list->readObject(), Dynamic(number));
    EXPECT_EQ(list->readObject(), Dynamic(text));
}

void expectOneEntryMap(const Dynamic& value, const char* key, int number) {
    auto list = value.objectAs<jom::io::JomList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 1);
    auto& element = dynamic_cast<com::vantrel::io::jom::snippet::JomMapElement&>(list->getNextObject());
    EXPECT_EQ(element.getKey(), key);
    EXPECT_EQ(element.getValue(), Dynamic(number));
}

'''

def outputs():
    """The round-trip test: its path under the tree -> text, before formatting."""
    includes = set()
    tests = []
    for code, name, pkg, parent, doc, fields in RECORDS:
        if name == 'JomHeader':
            continue
        g = Gen()
        includes.add('"%s/%s.h"' % (pkg.replace('.', '/'), name))
        entries, checks = record_fields(g, name, 'view', 0)
        qual = '%s::%s' % (ns_of(pkg), name)
        body = []
        body.append('TEST(RecordRoundTrip, %s) {' % name)
        body.append('    Dynamic value = record("%s", {%s});' % (name, ', '.join(entries)))
        body.append('    auto reader = openFile(fileWithRoot(value));')
        body.append('    auto root = reader->getRoot().objectAs<%s>();' % qual)
        body.append('    ASSERT_TRUE(root);')
        body.append('    EXPECT_EQ(root->getJomType(), %s::staticType());' % qual)
        if all_fields(name):
            body.append('    auto& view = *root;')
        for c in checks:
            body.append('    ' + c)
        body.append('}')
        tests.append('\n'.join(body))
    head = HEAD % '\n'.join('#include ' + i for i in sorted(includes))
    return {OUT: output.mark('gen_roundtrip.py') + '\n' + head + '\n\n'.join(tests) + '\n\n} // namespace\n'}

if __name__ == '__main__':
    sys.exit(output.run(outputs(), 'Writes the records\' round-trip test.'))
