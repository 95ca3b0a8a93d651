# Writes the record views and the schema table from schema.py, and the round-trip test of
# gen_roundtrip.py: python3 tools/jomgen/gen.py [--check] (see output.py).
import os, re, sys
sys.dont_write_bytecode = True  # nothing cached beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from schema import RECORDS
import output

MARK = output.mark('gen.py')
by_name = {r[1]: r for r in RECORDS}
parents = {r[3] for r in RECORDS if r[3]}

SIZES = {'b': 1, 'i': 4, 'f': 4, 's': 4, 'd': 8}

def constant(name):
    words = re.findall(r'[A-Z][a-z0-9]*', name[3:])
    return 'JOM_' + '_'.join(w.upper() for w in words)

def path_of(pkg):
    return pkg.replace('.', '/')

def ns_of(pkg):
    return pkg.replace('.', '::')

def include_of(name):
    return '"%s/%s.h"' % (path_of(by_name[name][2]), name)

def cap(f):
    return f[0].upper() + f[1:]

def list_class(k, pkg):
    e = k[2:]
    if e == 'int': return '::jom::io::JomIntList'
    if e == 'dynamic': return '::jom::io::JomDynamicList'
    return '::jom::io::JomListOf<%s>' % qualify_for(pkg, e)

def qualify_for(pkg, cls):
    # a class from another package needs its namespace
    other = by_name[cls][2]
    if other == pkg: return cls
    return '::' + ns_of(other) + '::' + cls

def gen(rec):
    code, name, pkg, parent, doc, fields = rec
    C = constant(name)
    ns = ns_of(pkg)
    is_root = name in parents
    virtual_alloc = is_root or parent is not None
    hdr_inc = {'"jom/core/ComposedType.h"'}
    need = set()
    if parent:
        hdr_inc.add(include_of(parent))
    else:
        hdr_inc.add('"jom/core/JomObject.h"')
    has_dyn = any(k == 'd' for f, k in fields)
    has_str = any(k == 's' for f, k in fields)
    for f, k in fields:
        if k.startswith('L:'):
            e = k[2:]
            if e == 'int': hdr_inc.add('"jom/io/JomIntList.h"')
            elif e == 'dynamic': hdr_inc.add('"jom/io/JomDynamicList.h"')
            else:
                hdr_inc.add('"jom/io/JomListOf.h"'); hdr_inc.add(include_of(e))
        if k.startswith('E:'):
            hdr_inc.add(include_of(k[2:]))
    if has_dyn:
        hdr_inc.add('"runtime/Dynamic.h"')
    base = qualify_for(pkg, parent) if parent else '::jom::core::JomObject'
    def q(cls): return qualify_for(pkg, cls)
    def ret_type(k):
        return {'b': 'bool', 'i': 'int', 'f': 'double', 's': 'const std::string&', 'd': '::runtime::Dynamic'}[k]
    def arg_type(k):
        return {'b': 'bool', 'i': 'int', 'f': 'double', 's': 'const std::string&', 'd': 'const ::runtime::Dynamic&'}[k]
    H = []
    H.append(MARK + '\n#pragma once\n')
    quoted = sorted(hdr_inc)
    H.append('\n'.join('#include ' + i for i in quoted) + '\n')
    std = ['<memory>'] + (['<string>'] if has_str else [])
    H.append('\n'.join('#include ' + s for s in std) + '\n')
    H.append('namespace jom::core {\nclass JomField;\n} // namespace jom::core\n')
    H.append('namespace %s {\n' % ns)
    body = []
    body.append('// %s' % doc)
    body.append('class %s : public %s {' % (name, base))
    body.append('public:')
    body.append('    inline static ::jom::core::ComposedType* %s = nullptr;' % C)
    for f, k in fields:
        body.append('    inline static ::jom::core::JomField* %s = nullptr;' % f)
    body.append('')
    body.append('    explicit %s(std::shared_ptr<::jom::io::JomIO> data);' % name)
    body.append('')
    body.append('    const ::jom::core::JomType* getJomType() const override;')
    if virtual_alloc and not parent:
        body.append('    // Writing side: reserves a record of the view\'s own type and moves the view there.')
        body.append('    virtual void allocateNew();')
    elif virtual_alloc:
        body.append('    void allocateNew() override;')
    else:
        body.append('    // Writing side: reserves a record of this type and moves the view there.')
        body.append('    void allocateNew();')
    if fields:
        body.append('')
    for f, k in fields:
        Cf = cap(f)
        if k in SIZES:
            constq = '' if k == 'd' else ' const'
            body.append('    %s get%s()%s;' % (ret_type(k), Cf, ' const'))
            body.append('    void set%s(%s value);' % (Cf, arg_type(k)))
        elif k.startswith('L:'):
            lc = list_class(k, pkg)
            body.append('    %s& get%s();' % (lc, Cf))
            body.append('    %s& create%s(int length);' % (lc, Cf))
        elif k.startswith('E:'):
            body.append('    %s& get%s();' % (q(k[2:]), Cf))
    own_lists = [f for f, k in fields if k.startswith('L:')]
    if own_lists:
        body.append('    ::jom::io::JomListBase* listNamed(std::string_view field) override;')
    body.append('')
    body.append('    static void initializeType();')
    body.append('    // The type constant, built on first use.')
    body.append('    static ::jom::core::ComposedType* staticType();')
    body.append('    static std::shared_ptr<::jom::io::JomListOf<%s>> new_%s_list(std::shared_ptr<::jom::io::JomIO> data);' % (name, name))
    children = [(f, k) for f, k in fields if k.startswith('L:') or k.startswith('E:')]
    if children:
        body.append('')
        body.append('private:')
        for f, k in children:
            t = list_class(k, pkg) if k.startswith('L:') else q(k[2:])
            body.append('    %s _%s;' % (t, f))
    body.append('};')
    H.append('\n'.join(body) + '\n')
    H.append('} // namespace %s\n' % ns)
    header = '\n'.join(H)
    if 'JomListOf' not in ''.join(sorted(hdr_inc)):
        header = header.replace('#include "jom/core/JomObject.h"', '#include "jom/core/JomObject.h"\n#include "jom/io/JomListOf.h"') if not parent else header
        if parent:
            # the parent's header reaches JomObject; list makers need JomListOf
            header = header.replace('#include %s' % include_of(parent), '#include %s\n#include "jom/io/JomListOf.h"' % include_of(parent))

    # --- source ---
    S = []
    S.append(MARK + '\n#include "%s/%s.h"\n' % (path_of(pkg), name))
    inc = ['"jom/core/ComposedType.h"', '"jom/core/JomField.h"', '"jom/io/JomIO.h"']
    if any(k in SIZES and k != 'd' or k.startswith('L:') for f, k in fields):
        inc.append('"jom/core/JomTypes.h"')
    if has_dyn:
        inc.append('"jom/io/JomDynamicHelper.h"')
    S.append('\n'.join('#include ' + i for i in sorted(set(inc))) + '\n')
    S.append('namespace %s {\n' % ns)
    src = []
    inits = ['%s(data)' % base] + ['_%s(data)' % f for f, k in children]
    src.append('%s::%s(std::shared_ptr<::jom::io::JomIO> data) : %s {' % (name, name, ', '.join(inits)))
    src.append('    initializeType();')
    src.append('}\n')
    src.append('const ::jom::core::JomType* %s::getJomType() const { return %s; }\n' % (name, C))
    src.append('void %s::allocateNew() { setAddress(m_data->allocate(%s->getSize())); }\n' % (name, C))
    read = {'b': 'readBool', 'i': 'readInt', 'f': 'readFloat', 's': 'readString'}
    write = {'b': 'writeBool', 'i': 'writeInt', 'f': 'writeFloat', 's': 'writeString'}
    for f, k in fields:
        Cf = cap(f)
        at = 'm_address + %s::%s->getAddress()' % (name, f)
        if k in read:
            src.append('%s %s::get%s() const { return m_data->%s(%s); }\n' % (ret_type(k), name, Cf, read[k], at))
            src.append('void %s::set%s(%s value) { m_data->%s(%s, value); }\n' % (name, Cf, arg_type(k), write[k], at))
        elif k == 'd':
            src.append('::runtime::Dynamic %s::get%s() const {\n    return ::jom::io::JomDynamicHelper::readDynamic(m_data, %s);\n}\n' % (name, Cf, at))
            src.append('void %s::set%s(const ::runtime::Dynamic& value) {\n    ::jom::io::JomDynamicHelper::writeDynamic(*m_data, %s, value);\n}\n' % (name, Cf, at))
        elif k.startswith('L:'):
            lc = list_class(k, pkg)
            src.append('%s& %s::get%s() {\n    _%s.setAddress(m_data->readInt(%s));\n    return _%s;\n}\n' % (lc, name, Cf, f, at, f))
            src.append('%s& %s::create%s(int length) {\n    _%s.allocateNew(length);\n    m_data->writeInt(%s, _%s.getAddress());\n    return _%s;\n}\n' % (lc, name, Cf, f, at, f, f))
        elif k.startswith('E:'):
            src.append('%s& %s::get%s() {\n    _%s.setAddress(%s);\n    return _%s;\n}\n' % (q(k[2:]), name, Cf, f, at, f))
    if own_lists:
        src.append('::jom::io::JomListBase* %s::listNamed(std::string_view field) {' % name)
        for f in own_lists:
            src.append('    if (field == "%s")' % f)
            src.append('        return &_%s;' % f)
        src.append('    return %s::listNamed(field);' % base)
        src.append('}\n')
    src.append('void %s::initializeType() {' % name)
    src.append('    if (%s)' % C)
    src.append('        return;')
    if parent:
        src.append('    %s::initializeType();' % q(parent))
    src.append('    %s = ::jom::core::ComposedType::create("%s");' % (C, name))
    src.append('    %s->setInstantiator([](const std::shared_ptr<::jom::io::JomIO>& data) -> std::shared_ptr<::jom::core::JomObject> {' % C)
    src.append('        return std::make_shared<%s>(data);' % name)
    src.append('    });')
    if parent:
        src.append('    %s->inherit(%s::%s);' % (C, q(parent), constant(parent)))
    kind_type = {'b': 'BOOLEAN', 'i': 'INTEGER', 'f': 'FLOAT', 's': 'STRING', 'd': 'DYNAMIC'}
    for f, k in fields:
        if k in kind_type:
            t = '::jom::core::JomTypes::%s()' % kind_type[k]
        elif k.startswith('L:'):
            t = '::jom::core::JomTypes::LIST()'
        else:
            t = '%s::%s' % (q(k[2:]), constant(k[2:]))
        src.append('    %s = %s->createField("%s", %s);' % (f, C, f, t))
    src.append('}\n')
    src.append('::jom::core::ComposedType* %s::staticType() {\n    initializeType();\n    return %s;\n}\n' % (name, C))
    src.append('std::shared_ptr<::jom::io::JomListOf<%s>> %s::new_%s_list(std::shared_ptr<::jom::io::JomIO> data) {\n    return std::make_shared<::jom::io::JomListOf<%s>>(std::move(data));\n}' % (name, name, name, name))
    S.append('\n'.join(src) + '\n')
    S.append('} // namespace %s\n' % ns)
    source = '\n'.join(S)
    base = 'src/%s/%s' % (path_of(pkg), name)
    return {base + '.h': header, base + '.cpp': source}

def outputs():
  """Every file this script writes: path under the tree -> text, before formatting."""
  files = {}
  for r in RECORDS:
    files.update(gen(r))
  files.update(gen_schema())
  return files

def main():
  import gen_roundtrip
  files = outputs()
  files.update(gen_roundtrip.outputs())
  return output.run(files, 'Writes the record views, the schema table and the records\' round-trip test.')

# --- the schema ---
def gen_schema():
  engine = [r for r in RECORDS if r[0] >= 9]
  inc = sorted(set(include_of(r[1]) for r in engine))
  h = MARK + '''
#pragma once

#include "jom/io/JomTypedefSet.h"

#include <memory>

namespace com::vantrel::io::jom {

// The engine's schema: the type codes of every record type (9 to 54, after the nine codes every set
// starts with) and the hash every data file's header must carry.
class Typedefs : public ::jom::io::JomTypedefSet {
public:
    static constexpr int HASH = static_cast<int>(0x86c42c6au);

    // A fresh schema; it numbers the same shared type objects as every other.
    Typedefs();

    // The one schema of the run, made on the first call.
    static Typedefs& get();

    int getHash() const override { return HASH; }

protected:
    void addTypes() override;

private:
    inline static std::unique_ptr<Typedefs> instance;
};

} // namespace com::vantrel::io::jom
'''
  src = [MARK, '#include "com/vantrel/io/jom/Typedefs.h"', '']
  src += ['#include ' + i for i in inc + ['"jom/core/ComposedType.h"']]
  src += ['', 'namespace com::vantrel::io::jom {', '', 'Typedefs::Typedefs() { build(); }', '',
          'Typedefs& Typedefs::get() {', '    if (!instance)', '        instance = std::make_unique<Typedefs>();', '    return *instance;', '}', '',
          '// The order of the appends is binding: it fixes the type codes of the format.',
          'void Typedefs::addTypes() {']
  def add(r):
      q = qualify_for('com.vantrel.io.jom', r[1])
      return ['    %s::initializeType();' % q, '    m_types.push_back(%s::%s);' % (q, constant(r[1]))]
  for r in engine:
      src += add(r)
  src += ['}', '', '} // namespace com::vantrel::io::jom', '']
  return {'src/com/vantrel/io/jom/Typedefs.h': h, 'src/com/vantrel/io/jom/Typedefs.cpp': '\n'.join(src)}

if __name__ == '__main__':
  sys.exit(main())
