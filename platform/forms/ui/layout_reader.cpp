// The component class registry and the layout reader: create in stored order,
// set properties, then resolve references, members and handlers, then tell
// every component that loading is done.
#include "forms/layout_reader.h"

#include <cctype>
#include <mutex>

namespace {

// Turns a parsed layout tree into live components under a root that already exists. Factories
// registered by class name create the components, and each component reads its own properties,
// calling back into the reader's typed converters. Work that needs the finished tree is queued and
// run by Read after the last component is built. A mismatch raises ELayoutError with a line
// number, so FLine is moved along as the reading advances.
std::map<std::string, TComponentFactory>& Registry()
{
    static std::map<std::string, TComponentFactory> registry;
    return registry;
}
// Registry hands out a bare reference, so callers take this lock before touching the map.
std::mutex registryLock;

bool SameText(const std::string& a, const std::string& b)
{
    // The cast matters: std::tolower is undefined for negative char values.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct NamedColor {
    const char* Name;
    TColor Color;
};
const NamedColor kColorNames[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clBtnFace", clBtnFace}, {"clWindow", clWindow}, {"clWindowText", clWindowText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clNone", clNone}, {"clDefault", clDefault},
};

} // namespace

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory)
{
    std::lock_guard<std::mutex> lock(registryLock);
    // Registering a name again replaces its earlier factory.
    Registry()[ClassName] = std::move(Factory);
}

TComponentFactory FindComponentClass(const std::string& ClassName)
{
    std::lock_guard<std::mutex> lock(registryLock);
    auto it = Registry().find(ClassName);
    // Returns a copy, so the factory runs after the lock is released. An unknown name gives an
    // empty function, which Build tests for. Class names match exactly, unlike the names compared
    // by SameText.
    return it == Registry().end() ? TComponentFactory() : it->second;
}

TLayoutReader::TLayoutReader(std::string LayoutName, TComponent* Root, TLayoutBinding& Binding)
    : FLayoutName(std::move(LayoutName)), FRoot(Root), FBinding(Binding)
{
}

void TLayoutReader::FailAt(int Line, const std::string& What) const
{
    throw ELayoutError("Layout " + FLayoutName + ", line " + std::to_string(Line) + ": " + What);
}

// FCreated keeps pointers into Tree, so Tree must stay alive and unchanged until this returns.
void TLayoutReader::Read(const TLayoutObject& Tree)
{
    FLine = Tree.Line;
    if (Tree.ClassName != FRoot->ClassName())
        Fail("layout of class '" + Tree.ClassName + "' loaded into a " + FRoot->ClassName());
    FRoot->BeginLoading();
    if (!Tree.Name.empty())
        FRoot->SetName(Tree.Name);
    Apply(FRoot, Tree);
    for (const TLayoutObject& child : Tree.Children)
        Build(child, FRoot);

    // Run only now because a property may refer to a component stored further down the layout.
    for (auto& fix : FFixups)
        fix();
    // Each member must find a component of its name, and assign returns false when the class does
    // not fit. By now FLine points at the last thing read, so these errors give the root's line
    // instead.
    for (auto& [name, assign] : FBinding.FFields) {
        TComponent* c = Lookup(name);
        if (!c)
            FailAt(Tree.Line, "no component '" + name + "' for the form's member");
        if (!assign(c))
            FailAt(Tree.Line, "component '" + name + "' is of the wrong class for the form's member");
    }
    // Handlers are attached after the form's members are filled in.
    for (auto& bind : FEvents)
        bind();

    // Creation order puts a parent before its children, and the root comes last, after every
    // component below it.
    for (auto& [c, obj] : FCreated) {
        FLine = obj->Line;
        c->Loaded();
    }
    FLine = Tree.Line;
    FRoot->Loaded();
}

// Works depth first: a component is created, placed and given its properties before its children
// are built.
void TLayoutReader::Build(const TLayoutObject& Obj, TComponent* Parent)
{
    FLine = Obj.Line;
    TComponentFactory factory = FindComponentClass(Obj.ClassName);
    if (!factory)
        Fail("unknown class '" + Obj.ClassName + "' of component '" + Obj.Name + "'");
    // Checked against the root whatever the parent, so a name must be unique across the whole
    // form, not just among siblings.
    if (FRoot->FindComponent(Obj.Name))
        Fail("a component named '" + Obj.Name + "' already exists");
    // The root is passed to every factory, even for nested components; the visual parent is set
    // separately below.
    TComponent* c = factory(FRoot);
    c->BeginLoading();
    c->SetName(Obj.Name);
    FCreated.emplace_back(c, &Obj);
    // Non-visual components (timers, menus, dialogs) sit on the form itself.
    if (!c->SetParentComponent(Parent) && Parent != FRoot)
        Fail("'" + Obj.Name + "' (" + Obj.ClassName + ") cannot be placed in '" + Parent->Name() + "'");
    Apply(c, Obj);
    for (const TLayoutObject& child : Obj.Children)
        Build(child, c);
}

void TLayoutReader::Apply(TComponent* C, const TLayoutObject& Obj)
{
    for (const TLayoutProperty& p : Obj.Properties) {
        FLine = p.Line;
        // A false result means the component does not know the property. A value of the wrong kind
        // fails inside the converter that ReadProperty calls.
        if (!C->ReadProperty(p.Name, p.Value, *this))
            Fail("unknown property '" + p.Name + "' of '" + Obj.Name + "' (" + Obj.ClassName + ")");
    }
}

TComponent* TLayoutReader::Lookup(const std::string& Name) const
{
    // The root answers to its own name as well, ignoring case.
    if (SameText(Name, FRoot->Name()))
        return FRoot;
    return FRoot->FindComponent(Name);
}

int64_t TLayoutReader::Integer(const TLayoutValue& V)
{
    if (V.Kind != TLayoutValue::Kind::Integer)
        Fail("integer expected");
    return V.Int;
}

bool TLayoutReader::Boolean(const TLayoutValue& V)
{
    if (V.Kind == TLayoutValue::Kind::Ident) {
        if (SameText(V.Str, "True"))
            return true;
        if (SameText(V.Str, "False"))
            return false;
    }
    Fail("True or False expected");
}

std::string TLayoutReader::String(const TLayoutValue& V)
{
    if (V.Kind != TLayoutValue::Kind::String)
        Fail("string expected");
    return V.Str;
}

double TLayoutReader::Float(const TLayoutValue& V)
{
    // A whole number is accepted where a fraction could stand, so 3 reads as 3.0.
    if (V.Kind == TLayoutValue::Kind::Integer)
        return static_cast<double>(V.Int);
    if (V.Kind != TLayoutValue::Kind::Float)
        Fail("number expected");
    return V.Float;
}

TColor TLayoutReader::Color(const TLayoutValue& V)
{
    if (V.Kind == TLayoutValue::Kind::Integer) {
        // The range covers both the signed and the unsigned spelling of 32 bits: -1 and 4294967295
        // give the same colour.
        if (V.Int < INT32_MIN || V.Int > UINT32_MAX)
            Fail("colour out of range");
        return static_cast<TColor>(static_cast<uint32_t>(V.Int));
    }
    if (V.Kind == TLayoutValue::Kind::Ident)
        for (const NamedColor& n : kColorNames)
            if (SameText(V.Str, n.Name))
                return n.Color;
    Fail("colour expected");
}

// The result is the position in Names, so the list must follow the order of the enum's values.
int TLayoutReader::Enum(const TLayoutValue& V, const std::vector<const char*>& Names)
{
    if (V.Kind == TLayoutValue::Kind::Ident)
        for (size_t i = 0; i < Names.size(); ++i)
            if (SameText(V.Str, Names[i]))
                return static_cast<int>(i);
    Fail("unknown value '" + V.Str + "'");
}

uint32_t TLayoutReader::Set(const TLayoutValue& V, const std::vector<const char*>& Names)
{
    if (V.Kind != TLayoutValue::Kind::Set)
        Fail("set expected");
    uint32_t bits = 0;
    for (const std::string& item : V.Items) {
        size_t i = 0;
        while (i < Names.size() && !SameText(item, Names[i]))
            ++i;
        if (i == Names.size())
            Fail("unknown set member '" + item + "'");
        // Each member sets the bit of its position in Names: the first and third give 1 + 4 = 5.
        // Repeats change nothing and an empty set gives 0. Names may hold at most 32 entries, the
        // width of the result.
        bits |= 1u << i;
    }
    return bits;
}

std::vector<std::string> TLayoutReader::Strings(const TLayoutValue& V)
{
    if (V.Kind != TLayoutValue::Kind::List)
        Fail("list of strings expected");
    return V.Items;
}

std::string TLayoutReader::Ident(const TLayoutValue& V)
{
    // Only a bare name is accepted, not a string value with the same text. It is returned
    // unresolved.
    if (V.Kind != TLayoutValue::Kind::Ident)
        Fail("name expected");
    return V.Str;
}
