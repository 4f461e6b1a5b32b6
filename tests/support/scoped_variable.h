// An environment variable of one test, put back when the test ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tavrilo::test {

// The environment of one test (a null value unsets it), put back when it ends.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace tavrilo::test
