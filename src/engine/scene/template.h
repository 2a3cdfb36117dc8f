// Template: a named builder that makes a fresh object tree each time it is instantiated.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;

// Templates stand where an editor would keep prefabricated objects: the program's pieces and
// effects are built in code. The builder fills the given root (components, children);
// the creation hooks of everything it made run only after it returns, so components see the
// whole tree at creation.
class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    void build(SceneObject& root) const { build_(root); }

private:
    std::string name_;
    Builder build_;
};

using TemplatePtr = std::shared_ptr<const Template>;

} // namespace engine
