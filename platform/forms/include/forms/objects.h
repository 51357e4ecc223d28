// The root classes: TObject (virtual destruction, class name) and TPersistent
// (copying one object's content into another through Assign/AssignTo).
#pragma once

class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }

protected:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
};

class TPersistent : public TObject {
protected:
    // Makes Dest a copy of this object, for classes that know how to become
    // another kind; the base raises the conversion error.
    virtual void AssignTo(TPersistent* Dest) const;

public:
    const char* ClassName() const override { return "TPersistent"; }

    // Makes this object a copy of Source. A class that knows Source's kind
    // overrides this; otherwise Source is asked through AssignTo, and when
    // neither knows the other EConvertError "Cannot assign a X to a Y" follows.
    virtual void Assign(const TPersistent* Source);

private:
    [[noreturn]] void AssignError(const TPersistent* Source) const;
};
