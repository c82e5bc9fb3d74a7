#pragma once

#include <type_traits>

// The strict setter's step: when value differs from member, stores it and says true; when it is
// equal, leaves member alone and says false, so a property notifies only on a change. Compares
// with ==; a real that should tolerate rounding is compared with care before this.
template <typename T>
bool assignChanged(T &member, const std::type_identity_t<T> &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}
