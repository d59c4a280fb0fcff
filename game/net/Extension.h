#pragma once
// Type questions the record codec asks about field kinds.
#include <list>
#include <type_traits>

namespace DADav {

class Extension {
 public:
  // True for the generic list kind of a record field (std::list<E>); arrays are std::vector<E>.
  template <class T>
  static constexpr bool IsGenericList() {
    return IsList<std::remove_cv_t<T>>::value;
  }

 private:
  template <class T>
  struct IsList : std::false_type {};
  template <class E, class A>
  struct IsList<std::list<E, A>> : std::true_type {};
};

}  // namespace DADav
