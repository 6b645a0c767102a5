#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_keys.h"

int64_t ConfigField::get_int(TConfig& c) const {
  void* p = at(c);
  switch (type_) {
    case Type::Int32: return *static_cast<int32_t*>(p);
    case Type::AtomicInt32: return static_cast<RelaxedAtomic<int32_t>*>(p)->load();
    case Type::UInt16: return *static_cast<uint16_t*>(p);
    case Type::UInt8: return *static_cast<uint8_t*>(p);
    case Type::Bool: return *static_cast<bool*>(p) ? 1 : 0;
    default: return 0;
  }
}

void ConfigField::set_int(TConfig& c, int64_t v) const {
  void* p = at(c);
  switch (type_) {
    case Type::Int32: *static_cast<int32_t*>(p) = static_cast<int32_t>(v); break;
    case Type::AtomicInt32: static_cast<RelaxedAtomic<int32_t>*>(p)->store(static_cast<int32_t>(v)); break;
    case Type::UInt16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v); break;
    case Type::UInt8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v); break;
    case Type::Bool: *static_cast<bool*>(p) = v != 0; break;
    default: break;
  }
}

double ConfigField::get_number(TConfig& c) const {
  return type_ == Type::Double ? *static_cast<double*>(at(c)) : static_cast<double>(get_int(c));
}

void ConfigField::set_number(TConfig& c, double v) const {
  if (type_ == Type::Double) *static_cast<double*>(at(c)) = v;
}

std::string ConfigField::get_text(TConfig& c) const {
  void* p = at(c);
  if (type_ == Type::Text) return *static_cast<std::string*>(p);
  if (type_ == Type::Text15) return static_cast<ShortString<15>*>(p)->str();
  return {};
}

void ConfigField::set_text(TConfig& c, std::string_view v) const {
  void* p = at(c);
  if (type_ == Type::Text) *static_cast<std::string*>(p) = std::string(v);
  if (type_ == Type::Text15) static_cast<ShortString<15>*>(p)->assign(v);
}
