// Arbitrary bytes as a character record from the database server: reading never runs past the
// record, every text fits its field, a read record writes back to the same fields, and loading it
// into a player keeps only whole entries (items with a serial, magics the table knows, levels the
// magic tables have); the abilities of any such player rebuild within their fields and keep the
// working HP and MP, and its looks and status line can be shown.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "data/game_data.h"
#include "player/human_record.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"
#include "shared/logs.h"

namespace {

GameDataLists g_data;

template <size_t N>
void check_text(const ShortString<N>& s) {
  if (s.len > N || s.view().size() > N) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Standard items of every kind that counts, with every effect code as shape and animation.
  constexpr uint8_t kKinds[] = {5, 6, 10, 15, 19, 20, 21, 22, 23, 24, 25, 26, 30, 52, 53, 54};
  for (int i = 0; i < 90; ++i) {
    TStdItem s;
    s.Name = "i" + std::to_string(i);
    s.StdMode = kKinds[i % std::size(kKinds)];
    s.Shape = static_cast<uint8_t>(100 + i);
    s.AniCount = static_cast<uint8_t>(189 - i);
    s.Weight = static_cast<uint8_t>(i * 3);
    s.Source = static_cast<int8_t>(-2 * i);
    s.AC = s.MAC = s.DC = s.MC = s.SC = static_cast<int32_t>(0x9000u * static_cast<uint32_t>(i + 1));
    g_data.StdItemList.push_back(s);
  }
  InstallGameDataItemLookup();
  for (uint16_t id : {1, 2, 3, 7, 12, 26, 255}) {
    auto m = std::make_unique<TMagic>();
    m->MagId = id;
    m->MagName = "m" + std::to_string(id);
    g_data.MagicList.push_back(std::move(m));
  }
  GameData = &g_data;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view given(reinterpret_cast<const char*>(data), size);
  THumanRcd rcd;
  // Anything but one whole record is refused untouched; a shorter input is also tried padded
  // with zeros, a longer one cut, so that every input reaches the fields.
  if (DecodeHumanRcd(given, rcd) != (size == kHumanRcdSize)) std::abort();
  std::string whole(given.substr(0, kHumanRcdSize));
  whole.resize(kHumanRcdSize, '\0');
  if (!DecodeHumanRcd(whole, rcd)) std::abort();

  check_text(rcd.sCharName);
  check_text(rcd.sMapName);
  check_text(rcd.sHomeMap);
  check_text(rcd.sDearName);
  check_text(rcd.sMasterName);
  check_text(rcd.sStoragePwd);
  check_text(rcd.sAccount);
  check_text(rcd.sHeroName);

  // What was read writes back to bytes that read the same again.
  const std::string again = EncodeHumanRcd(rcd);
  if (again.size() != kHumanRcdSize) std::abort();
  THumanRcd second;
  if (!DecodeHumanRcd(again, second) || EncodeHumanRcd(second) != again) std::abort();

  auto player = std::make_unique<TPlayObject>();
  LoadHumanRcd(*player, rcd);
  if (player->ItemList.Count() > kRcdBagItems || player->StorageItemList.Count() > kRcdStorageItems) std::abort();
  for (int i = 0; i < player->ItemList.Count(); ++i)
    if (player->ItemList[i]->MakeIndex == 0) std::abort();
  if (player->MagicList.Count() > kRcdMagics) std::abort();
  for (int i = 0; i < player->MagicList.Count(); ++i) {
    const TUserMagic* m = player->MagicList[i];
    if (!m->MagicInfo || m->MagicInfo != g_data.FindMagic(m->wMagIdx) || m->btLevel > 3) std::abort();
  }

  const uint16_t hp = player->WAbility.HP, mp = player->WAbility.MP;
  player->ApplyLevel();
  if (player->WAbility.HP != hp || player->WAbility.MP != mp) std::abort();
  if (player->WAbility.Level != player->Ability.Level || player->WAbility.MaxExp != player->Ability.MaxExp) std::abort();
  player->GetFeatureToLong();
  std::string status;
  player->BuildStatusText(status);
  ClearLogQueues();
  return 0;
}
