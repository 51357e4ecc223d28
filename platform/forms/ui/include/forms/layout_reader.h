// Building components from a stored layout: the registry of component classes,
// the binding of a form's members and event handlers by name, and the reader
// that creates, configures and links the components in the protocol's order.
#pragma once

#include "forms/colors.h"
#include "forms/component.h"
#include "forms/layout_text.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// --- class registry
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;
void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory);
template <class T>
void RegisterClass(const std::string& ClassName)
{
    RegisterComponentClass(ClassName, [](TComponent* Owner) -> TComponent* { return new T(Owner); });
}
// The factory of a registered class, or an empty one.
TComponentFactory FindComponentClass(const std::string& ClassName);

// --- a form's table of members and handlers, by name
class TLayoutBinding {
public:
    // The component named Name is stored into Field; a missing component or
    // one of another class fails the load.
    template <class T>
    void Field(const std::string& Name, T*& Field)
    {
        Field = nullptr;
        FFields[Name] = [&Field](TComponent* C) {
            Field = dynamic_cast<T*>(C);
            return Field != nullptr;
        };
    }
    // A handler the layout names for an event: Form's member function.
    template <class Form, class R, class... A>
    void Event(const std::string& Name, Form* Self, R (Form::*Method)(A...))
    {
        FEvents[Name] = std::function<R(A...)>([Self, Method](A... Args) { return (Self->*Method)(Args...); });
    }

private:
    friend class TLayoutReader;
    std::map<std::string, std::function<bool(TComponent*)>> FFields;
    std::map<std::string, std::any> FEvents;
};

// --- the reader, as the components' property setters see it
class TLayoutReader {
public:
    TLayoutReader(std::string LayoutName, TComponent* Root, TLayoutBinding& Binding);

    // Builds Tree's children and properties onto the root component. Root's
    // own class must be the stored class name.
    void Read(const TLayoutObject& Tree);

    // Value conversions; a value of the wrong kind fails the load.
    int64_t Integer(const TLayoutValue& V);
    bool Boolean(const TLayoutValue& V);
    std::string String(const TLayoutValue& V);
    double Float(const TLayoutValue& V);
    // Decimal, $hex, or a colour name (clBtnFace, clWhite, ...).
    TColor Color(const TLayoutValue& V);
    // An identifier from Names, giving its index.
    int Enum(const TLayoutValue& V, const std::vector<const char*>& Names);
    // A set of identifiers from Names, giving a bit per member.
    uint32_t Set(const TLayoutValue& V, const std::vector<const char*>& Names);
    std::vector<std::string> Strings(const TLayoutValue& V);

    // A component named by V, looked up once the whole tree exists.
    template <class T>
    void Reference(const TLayoutValue& V, std::function<void(T*)> Assign)
    {
        std::string name = Ident(V);
        int line = FLine;
        FFixups.push_back([this, name, line, Assign]() {
            TComponent* c = Lookup(name);
            T* t = dynamic_cast<T*>(c);
            if (!t)
                FailAt(line, c ? "component '" + name + "' is of the wrong class" : "unknown component '" + name + "'");
            Assign(t);
        });
    }
    // A handler named by V, bound from the form's table after the tree exists.
    template <class F>
    void Event(const TLayoutValue& V, F& Target)
    {
        std::string name = Ident(V);
        int line = FLine;
        FEvents.push_back([this, name, line, &Target]() {
            auto it = FBinding.FEvents.find(name);
            if (it == FBinding.FEvents.end())
                FailAt(line, "unknown handler '" + name + "'");
            const F* f = std::any_cast<F>(&it->second);
            if (!f)
                FailAt(line, "handler '" + name + "' does not fit the event");
            Target = *f;
        });
    }

    [[noreturn]] void Fail(const std::string& What) const { FailAt(FLine, What); }
    [[noreturn]] void FailAt(int Line, const std::string& What) const;
    const std::string& LayoutName() const { return FLayoutName; }

private:
    std::string Ident(const TLayoutValue& V);
    TComponent* Lookup(const std::string& Name) const;
    void Build(const TLayoutObject& Obj, TComponent* Parent);
    void Apply(TComponent* C, const TLayoutObject& Obj);

    std::string FLayoutName;
    TComponent* FRoot;          // not owned
    TLayoutBinding& FBinding;
    int FLine = 0;
    std::vector<std::pair<TComponent*, const TLayoutObject*>> FCreated; // in creation order
    std::vector<std::function<void()>> FFixups;
    std::vector<std::function<void()>> FEvents;
};
