/*
 * Builds one table that ties INI keys to the variables they set, and applies the built-in defaults
 * from it. A row holds file, section, key, kind, rule, default and a ConfigField, whose accessor
 * turns a TConfig into the address of one of its members or, for a stand-alone setting, gives the
 * address of a global. The group functions fill the table through one Builder, whose current file
 * and section carry over from call to call. ConfigKeys builds the table on first use; the lookup
 * and the functions that apply defaults walk it row by row. A record keeps in nDefaultsEdition the
 * edition whose defaults it was given, and ApplyEditionDefaults relies on that.
 */
#include "shared/config_keys.h"

#include <stdexcept>

#include "platform/gbk.h"
#include "shared/config.h"

namespace {

using Type = ConfigField::Type;

// Maps a field's C++ type to the tag that ConfigField carries once the address itself is only a
// void*. The match is on the exact type: ShortString<15> is the one short length listed, and
// int32_t and RelaxedAtomic<int32_t> get separate tags because they are different types behind the
// pointer. A new field type needs a branch here and a place in fits.
template <class T>
constexpr Type type_of() {
  if constexpr (std::is_same_v<T, int32_t>) return Type::Int32;
  if constexpr (std::is_same_v<T, RelaxedAtomic<int32_t>>) return Type::AtomicInt32;
  if constexpr (std::is_same_v<T, uint16_t>) return Type::UInt16;
  if constexpr (std::is_same_v<T, uint8_t>) return Type::UInt8;
  if constexpr (std::is_same_v<T, bool>) return Type::Bool;
  if constexpr (std::is_same_v<T, double>) return Type::Double;
  if constexpr (std::is_same_v<T, std::string>) return Type::Text;
  if constexpr (std::is_same_v<T, ShortString<15>>) return Type::Text15;
}

// The f overloads store a member pointer, not an address, so one row serves whichever TConfig is
// passed to its accessor. The address it gives is good for as long as that record lives. The value
// true marks the field as part of the record, which decides whether ApplyConfigDefaults or
// ApplyStandaloneDefaults fills it.
template <class T>
ConfigField f(T TConfig::*m) {
  return {type_of<T>(), true, [m](TConfig& c) -> void* { return &(c.*m); }};
}
// One element of an array member, as for BankAccount0 to BankAccount9. N is deduced from the
// member's own declaration, so the bound follows the array when its size changes.
template <class T, size_t N>
ConfigField f(T (TConfig::*m)[N], size_t i) {
  // Runs while the table is built, so a loop that counts too far fails at the first ConfigKeys
  // call instead of leaving a row that points past the array. The SlaveColor loop goes up to index
  // 8; were that member declared with 8 elements, the last pass would throw here.
  if (i >= N) throw std::logic_error("configuration array index");
  return {type_of<T>(), true, [m, i](TConfig& c) -> void* { return &(c.*m)[i]; }};
}
// A member of a struct that itself lies in TConfig, such as DC in BonusAbilofWarr. The two member
// pointers are applied one after the other, and the type tag describes the inner member, not the
// struct.
template <class S, class T>
ConfigField f(S TConfig::*m, T S::*sub) {
  return {type_of<T>(), true, [m, sub](TConfig& c) -> void* { return &((c.*m).*sub); }};
}
// Element i of an array of structs, then one member of that element. summon_table uses it on
// BoneFammArray and DogzArray, where one index yields four rows, one for each member it ties to a
// key.
template <class S, size_t N, class T>
ConfigField f(S (TConfig::*m)[N], size_t i, T S::*sub) {
  if (i >= N) throw std::logic_error("configuration array index");
  return {type_of<T>(), true, [m, i, sub](TConfig& c) -> void* { return &((c.*m)[i].*sub); }};
}
// A stand-alone setting.
template <class T>
ConfigField g(T* p) {
  // The address is fixed when the row is built and the record passed in is ignored, so each
  // TConfig leads to the same variable. The pointer must stay valid as long as the table does,
  // which holds for globals such as ServerIndex and HumLimit.
  return {type_of<T>(), false, [p](TConfig&) -> void* { return p; }};
}

// Tells whether a key's kind and its field's type belong together. Since the type has been erased
// by the time a row is made, the compiler no longer sees a mismatch such as a word key tied to an
// int32_t member; this turns it into an error when the table is built.
bool fits(KeyKind kind, Type type) {
  switch (kind) {
    // Accepts both the plain and the atomic 32-bit field, so a member can change from one to the
    // other without any edit to its row.
    case KeyKind::Integer: return type == Type::Int32 || type == Type::AtomicInt32;
    case KeyKind::Word: return type == Type::UInt16;
    case KeyKind::Byte: return type == Type::UInt8;
    // The three flag kinds all sit on a bool. The row keeps which of them was asked for, so code
    // working from the table can still tell them apart although the field type is the same.
    case KeyKind::Flag:
    case KeyKind::FlagOne:
    case KeyKind::FlagWord: return type == Type::Bool;
    case KeyKind::Number: return type == Type::Double;
    case KeyKind::Text: return type == Type::Text;
    case KeyKind::ShortText: return type == Type::Text15;
  }
  // Reached for a kind that none of the cases names. add then throws, so a new kind can't be used
  // before it has been given its field type here.
  return false;
}

// Appends rows to a vector it doesn't own and that must outlive it. File and section stay in force
// until the next call of in, so a group that moves to another section has to move back before its
// next key. The public methods differ in the kind, rule and default they give a row; add does the
// part they share.
class Builder {
public:
  explicit Builder(std::vector<TConfigKey>& rows) : rows_(rows) {}

  // Adds no row by itself; it only sets where the following keys belong. The section is kept as a
  // pointer, not as a copy, so pass a string literal as the callers here do.
  void in(ConfigFile file, const char* section) {
    file_ = file;
    section_ = section;
  }

  // The default comes in as int64_t for integer, word and byte alike and must fit the field behind
  // the key: up to 65535 for word and 255 for byte. The reference given by add is used up within
  // the same statement, before another row can move it.
  void integer(std::string key, ConfigField field, int64_t def) { add(std::move(key), KeyKind::Integer, field).int_default = def; }
  void word(std::string key, ConfigField field, int64_t def) { add(std::move(key), KeyKind::Word, field).int_default = def; }
  void byte(std::string key, ConfigField field, int64_t def) { add(std::move(key), KeyKind::Byte, field).int_default = def; }
  // A flag's default is stored as a number, true as 1 and false as 0, so apply_default handles
  // flags together with the integers.
  void flag(std::string key, ConfigField field, bool def) { add(std::move(key), KeyKind::Flag, field).int_default = def; }
  void flag_one(std::string key, ConfigField field, bool def) { add(std::move(key), KeyKind::FlagOne, field).int_default = def; }
  void flag_word(std::string key, ConfigField field, bool def) { add(std::move(key), KeyKind::FlagWord, field).int_default = def; }
  void number(std::string key, ConfigField field, double def) { add(std::move(key), KeyKind::Number, field).number_default = def; }
  void text(std::string key, ConfigField field, std::string def) { add(std::move(key), KeyKind::Text, field).text_default = std::move(def); }
  void short_text(std::string key, ConfigField field, std::string def) {
    add(std::move(key), KeyKind::ShortText, field).text_default = std::move(def);
  }
  // A text whose built-in value differs in the second edition.
  void text2(std::string key, ConfigField field, std::string def, std::string second_edition) {
    TConfigKey& row = add(std::move(key), KeyKind::Text, field);
    row.text_default = std::move(def);
    // This mark is what makes ApplyEditionDefaults look at the row; a row made by text carries a
    // single default and is passed over. For WoodenSword, text_default holds 木剑 and text_default2
    // holds WoodenSword.
    row.second_edition_text = true;
    row.text_default2 = std::move(second_edition);
  }
  // Differs from integer in the rule alone. The functions that apply defaults don't look at the
  // rule, so there a counter goes back to its starting value like any other number.
  void counter(std::string key, ConfigField field, int64_t def) {
    TConfigKey& row = add(std::move(key), KeyKind::Integer, field);
    row.rule = KeyRule::Counter;
    row.int_default = def;
  }
  // Takes no default, so text_default keeps what a new TConfigKey starts with. Only the rule tells
  // such a row from an ordinary text.
  void script_text(std::string key, ConfigField field) { add(std::move(key), KeyKind::Text, field).rule = KeyRule::ScriptText; }
  // The default still reaches the record, because apply_default goes by the kind and not by the
  // rule. The rule matters to code that deals with the file.
  void never_written(std::string key, ConfigField field, std::string def) {
    TConfigKey& row = add(std::move(key), KeyKind::Text, field);
    row.rule = KeyRule::NeverWritten;
    row.text_default = std::move(def);
  }
  // An integer whose missing key takes (and is written with) another setting's value, read before.
  void integer_from(std::string key, ConfigField field, int64_t def, ConfigField source) {
    TConfigKey& row = add(std::move(key), KeyKind::Integer, field);
    // def and source serve different moments. MasterDieMutinySpeed has def 5 and
    // MasterDieMutinyPower as its source: applying defaults sets 5, while a file that has a power
    // of 10 and no speed key gives a speed of 10.
    row.rule = KeyRule::WriteBackFrom;
    row.int_default = def;
    row.source = std::move(source);
  }
  // The counterpart of integer_from for texts, with a suffix to go behind the source's text. The
  // source's row has to stand earlier in the table, so that its value has been read by the time
  // this key turns out to be missing.
  void text_from(std::string key, ConfigField field, std::string def, ConfigField source, std::string suffix) {
    TConfigKey& row = add(std::move(key), KeyKind::Text, field);
    row.rule = KeyRule::WriteBackFrom;
    row.text_default = std::move(def);
    row.source = std::move(source);
    row.source_suffix = std::move(suffix);
  }

private:
  // Makes a row from the current file and section and appends it. The reference returned points
  // into the vector and is good only until the next add, since push_back may move the rows to new
  // memory; each caller finishes with it before returning. Duplicates are not looked for: of two
  // rows with the same file, section and key, FindConfigKey would find only the first.
  TConfigKey& add(std::string key, KeyKind kind, ConfigField field) {
    // Tested before key is moved into the row, so the message can still name it, and before
    // push_back, so the vector is unchanged when this throws.
    if (!fits(kind, field.type())) throw std::logic_error("configuration key " + key + ": kind does not fit its field");
    // What isn't set below, such as rule, source and the defaults, keeps the values of a fresh
    // TConfigKey until the calling method fills in what its kind of row needs.
    TConfigKey row;
    row.file = file_;
    row.section = section_;
    row.key = std::move(key);
    row.kind = kind;
    row.field = std::move(field);
    rows_.push_back(std::move(row));
    return rows_.back();
  }

  std::vector<TConfigKey>& rows_;
  // The place for keys added before the first call of in. The group functions here all begin with
  // in, so none of them depends on this starting value.
  ConfigFile file_ = ConfigFile::Setup;
  const char* section_ = "Setup";
};

// The names here and the member pointers below run in parallel, and the default lists handed to
// ability_table follow the same order, so a change of order has to be made in all of them at once.
// Position 7, counted from 0, is Hit; for BonusAbilofWarr its default is 20.
const char* const kAbilityEntries[10] = {"DC", "MC", "SC", "AC", "MAC", "HP", "MP", "Hit", "Speed", "X2"};
uint16_t TNakedAbility::* const kAbilityFields[10] = {&TNakedAbility::DC,  &TNakedAbility::MC, &TNakedAbility::SC,
                                                      &TNakedAbility::AC,  &TNakedAbility::MAC, &TNakedAbility::HP,
                                                      &TNakedAbility::MP,  &TNakedAbility::Hit, &TNakedAbility::Speed,
                                                      &TNakedAbility::X2};

// One job's ability table: the ten [w] keys prefix + job + entry.
void ability_table(Builder& t, const char* prefix, const char* job, TNakedAbility TConfig::*table,
                   const int (&defaults)[10]) {
  // With BonusAbilof and Warr the first pass gives BonusAbilofWarrDC with 17 and the last
  // BonusAbilofWarrX2 with 0. Since defaults refers to an array of exactly ten, the compiler
  // refuses a longer list, but a shorter one is filled up with zeros, so write out all ten values.
  for (int i = 0; i < 10; ++i)
    t.word(std::string(prefix) + job + kAbilityEntries[i], f(table, kAbilityFields[i]), defaults[i]);
}

// The random added values of one item kind: per attribute AddValueMaxLimit, AddValueRate and,
// where the kind has one, AddRate.
struct AddValueFamily {
  // Becomes the start of each key name, so it has to be spelled exactly as in the file, as HelMet
  // and NeckLace19 are.
  const char* kind;
  int32_t TConfig::*fields[3][3];  // DC, MC, SC x limit, rate, add rate (null: no key)
  // One default per column, shared by DC, MC and SC. Where the add rate column is null the last
  // value reaches no row, as with Weapon's 0.
  int limit, rate, add_rate;
};

// Joins kind, attribute and suffix into the key: Dress, DC and AddRate give DressDCAddRate with
// 40. Suffixes, defaults and the columns of fields are all indexed by s, so their orders have to
// agree. A full family makes nine rows, Weapon six.
void add_value_family(Builder& t, const AddValueFamily& fam) {
  static const char* const attrs[3] = {"DC", "MC", "SC"};
  static const char* const suffixes[3] = {"AddValueMaxLimit", "AddValueRate", "AddRate"};
  const int defaults[3] = {fam.limit, fam.rate, fam.add_rate};
  // An empty column is skipped before f is called, because an accessor made from a null member
  // pointer could not be applied to a record.
  for (int a = 0; a < 3; ++a)
    for (int s = 0; s < 3; ++s)
      if (fam.fields[a][s]) t.integer(std::string(fam.kind) + attrs[a] + suffixes[s], f(fam.fields[a][s]), defaults[s]);
}

// Unidentified items: per attribute AC, MAC, DC, MC, SC the AddRate, then AddValueMaxLimit.
struct UnknownFamily {
  const char* kind;
  // Column 0 is the rate and column 1 the limit, the reverse of AddValueFamily. Here each
  // attribute has its own pair of defaults instead of one set for the whole family.
  int32_t TConfig::*fields[5][2];
  int defaults[5][2];
};

// UnknowRing and DC, for instance, give UnknowRingDCAddRate with 20 and
// UnknowRingDCAddValueMaxLimit with 6. There is no test for null as in add_value_family, so a
// family has to fill in all ten member pointers.
void unknown_family(Builder& t, const UnknownFamily& fam) {
  static const char* const attrs[5] = {"AC", "MAC", "DC", "MC", "SC"};
  for (int a = 0; a < 5; ++a) {
    t.integer(std::string(fam.kind) + attrs[a] + "AddRate", f(fam.fields[a][0]), fam.defaults[a][0]);
    t.integer(std::string(fam.kind) + attrs[a] + "AddValueMaxLimit", f(fam.fields[a][1]), fam.defaults[a][1]);
  }
}

// A summon spell's ten level steps: caster level, monster name (section Names), count, level.
void summon_table(Builder& t, const char* stem, TRecallMigic (TConfig::*table)[10]) {
  // With the stem Dogz the first pass makes DogzHumLevel0 in section Setup, Dogz0 in Names, then
  // DogzCount0 and DogzLevel0 in Setup again. The index in the key is the index in the array, both
  // counted from 0.
  for (size_t i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    t.in(ConfigFile::Setup, "Setup");
    t.integer(std::string(stem) + "HumLevel" + n, f(table, i, &TRecallMigic::nHumLevel), 0);
    t.in(ConfigFile::Setup, "Names");
    t.text(stem + n, f(table, i, &TRecallMigic::sMonName), "");
    // Returns to Setup for the two numbers and also for the caller: the section left in force by
    // the last pass is the one its next key gets. Without this, DogzCount, which combat_and_magic
    // adds right after the BoneFamm table, would be filed under Names.
    t.in(ConfigFile::Setup, "Setup");
    t.integer(std::string(stem) + "Count" + n, f(table, i, &TRecallMigic::nCount), 0);
    t.integer(std::string(stem) + "Level" + n, f(table, i, &TRecallMigic::nLevel), 0);
  }
}

// Section Server exists in two files, so in is called at each change of file even though the
// section name stays the same. A key added after the wrong call would be tied to the other file.
// Moving a key within this function therefore means checking which in call then stands above it.
void guild_and_server(Builder& t) {
  t.in(ConfigFile::String, "Guild");
  // Chinese built-in texts carry the _gbk suffix from platform/gbk.h. Plain ASCII texts go without
  // it, since ASCII characters have the same bytes in GBK.
  t.text("GuildNotice", f(&TConfig::sGuildNotice), "公告"_gbk);
  t.text("GuildWar", f(&TConfig::sGuildWar), "敌对行会"_gbk);
  t.text("GuildAll", f(&TConfig::sGuildAll), "联盟行会"_gbk);
  t.text("GuildMember", f(&TConfig::sGuildMember), "行会成员"_gbk);
  t.text("GuildMemberRank", f(&TConfig::sGuildMemberRank), "行会成员"_gbk);
  t.text("GuildChief", f(&TConfig::sGuildChief), "掌门人"_gbk);

  t.in(ConfigFile::Setup, "Server");
  // Uses g because ServerIndex is a variable of its own and not a member of TConfig.
  // ApplyConfigDefaults skips such rows; ApplyStandaloneDefaults fills them.
  t.integer("ServerIndex", g(&ServerIndex), 0);
  // One of four keys with a separate text for the second edition. The other three are ClothsMan,
  // ClothsWoman and WoodenSword in section Names.
  t.text2("ServerName", f(&TConfig::sServerName), "Orvel世界"_gbk, "ktest");
  t.in(ConfigFile::String, "Server");
  t.text("ServerIP", f(&TConfig::sServerIP), "127.0.0.1");
  // Back to Setup for the single key Minimize; the next in returns to String for the contact and
  // bank texts.
  t.in(ConfigFile::Setup, "Server");
  t.flag("Minimize", g(&MinimizeOnStart), true);
  t.in(ConfigFile::String, "Server");
  t.text("WebSite", f(&TConfig::sWebSite), "http://www.example.com");
  t.text("BbsSite", f(&TConfig::sBbsSite), "http://bbs.example.com");
  t.text("ClientDownload", f(&TConfig::sClientDownload), "http://www.example.com/download");
  t.text("QQ", f(&TConfig::sQQ), "10000");
  t.text("Phone", f(&TConfig::sPhone), "000-00000000");
  for (size_t i = 0; i < 10; ++i) t.text("BankAccount" + std::to_string(i), f(&TConfig::BankAccount, i), "银行信息"_gbk);
  t.in(ConfigFile::Setup, "Server");
  t.integer("ServerNumber", f(&TConfig::nServerNumber), 0);
  // The switches from here on use flag_word, while Minimize above uses flag. Both end in a bool,
  // so fits accepts either, but the kind is stored in the row. Don't exchange one for the other
  // without checking how that kind is read and written.
  t.flag_word("VentureServer", f(&TConfig::boVentureServer), false);
  t.flag_word("TestServer", f(&TConfig::boTestServer), true);
  t.integer("TestLevel", f(&TConfig::nTestLevel), 1);
  t.integer("TestGold", f(&TConfig::nTestGold), 0);
  t.integer("TestServerUserLimit", f(&TConfig::nTestServerUserLimit), 1000);
  t.flag_word("ServiceMode", f(&TConfig::boServiceMode), false);
  t.flag_word("NonPKServer", f(&TConfig::boNonPKServer), false);
  t.flag_word("ViewHackMessage", f(&TConfig::boViewHackMessage), false);
  t.flag_word("ViewAdmissionFailure", f(&TConfig::boViewAdmissionFailure), false);
  t.text("DBName", g(&DBName), "HeroDB");
  t.text("GateAddr", f(&TConfig::sGateAddr), "127.0.0.1");
  t.integer("GatePort", f(&TConfig::nGatePort), 5000);
  t.text("DBAddr", f(&TConfig::sDBAddr), "127.0.0.1");
  t.integer("DBPort", f(&TConfig::nDBPort), 6000);
  t.text("IDSAddr", f(&TConfig::sIDSAddr), "127.0.0.1");
  t.integer("IDSPort", f(&TConfig::nIDSPort), 5600);
  t.flag_word("CheckLoginAddr", f(&TConfig::boCheckLoginAddr), true);
  t.text("MsgSrvAddr", f(&TConfig::sMsgSrvAddr), "127.0.0.1");
  t.integer("MsgSrvPort", f(&TConfig::nMsgSrvPort), 4900);
  t.text("MsgSrvAllowAddr", f(&TConfig::sMsgSrvAllowAddr), "127.0.0.1");
  t.text("LogServerAddr", f(&TConfig::sLogServerAddr), "127.0.0.1");
  t.integer("LogServerPort", f(&TConfig::nLogServerPort), 10000);
  t.flag_word("DiscountForNightTime", f(&TConfig::boDiscountForNightTime), false);
  t.integer("HalfFeeStart", f(&TConfig::nHalfFeeStart), 2);
  t.integer("HalfFeeEnd", f(&TConfig::nHalfFeeEnd), 10);
  // This limit and the five after it are globals, as is SocCheckTimeOut. A second TConfig has no
  // values of its own for them: setting one through any record changes the value the whole program
  // sees.
  t.integer("HumLimit", g(&HumLimit), 30);
  t.integer("MonLimit", g(&MonLimit), 30);
  t.integer("ZenLimit", g(&ZenLimit), 5);
  t.integer("NpcLimit", g(&NpcLimit), 5);
  t.integer("SocLimit", g(&SocLimit), 10);
  t.integer("DecLimit", g(&DecLimit), 20);
  t.integer("SendBlock", f(&TConfig::nSendBlock), 1024);
  t.integer("CheckBlock", f(&TConfig::nCheckBlock), 4069);
  t.integer("SocCheckTimeOut", g(&SocCheckTimeOut), 50);
  t.integer("AvailableBlock", f(&TConfig::nAvailableBlock), 8000);
  t.integer("GateLoad", f(&TConfig::nGateLoad), 0);
  t.text("GateAllowAddr", f(&TConfig::sGateAllowAddr), "127.0.0.1");
  t.integer("GateUserLimit", f(&TConfig::nGateUserLimit), 2000);
  t.integer("GateSendLimit", f(&TConfig::nGateSendLimit), 1048576);
  t.integer("UserFull", f(&TConfig::nUserFull), 1000);
  t.integer("ZenFastStep", f(&TConfig::nZenFastStep), 300);
  t.integer("ProcessMonstersTime", f(&TConfig::nProcessMonstersTime), 10);
  t.integer("RegenMonstersTime", f(&TConfig::nRegenMonstersTime), 200);
  t.integer("HumanGetMsgTimeLimit", f(&TConfig::nHumanGetMsgTimeLimit), 200);
  t.text("WebAddr", f(&TConfig::sWebAddr), "127.0.0.1");
  t.integer("WebPort", f(&TConfig::nWebPort), 8090);
  t.text("WebHosts", f(&TConfig::sWebHosts), "");
}

// The default paths are relative to the working directory, and those of directories end in a
// backslash, so that a file name can be put straight behind them. CastleFile depends on this when
// it is made from CastleDir.
void share_and_names(Builder& t) {
  t.in(ConfigFile::Setup, "Share");
  t.text("BaseDir", f(&TConfig::sBaseDir), ".\\BaseDir\\");
  t.text("GuildDir", f(&TConfig::sGuildDir), ".\\GuildDir\\List\\");
  // Has a fixed default and no source, so changing GuildDir alone leaves this path as it was.
  // CastleFile below behaves differently.
  t.text("GuildFile", f(&TConfig::sGuildFile), ".\\GuildDir\\List.txt");
  t.text("VentureDir", f(&TConfig::sVentureDir), ".\\VentureDir\\");
  t.text("ConLogDir", f(&TConfig::sConLogDir), ".\\ConLogDir\\");
  t.text("CastleDir", f(&TConfig::sCastleDir), ".\\CastleDir\\");
  t.text_from("CastleFile", f(&TConfig::sCastleFile), ".\\CastleDir\\List.txt", f(&TConfig::sCastleDir), "List.txt");
  t.text("EnvirDir", f(&TConfig::sEnvirDir), ".\\Envir\\");
  t.text("MapDir", f(&TConfig::sMapDir), ".\\Map\\");
  t.text("NoticeDir", f(&TConfig::sNoticeDir), ".\\Notice\\");
  t.text("LogDir", f(&TConfig::sLogDir), ".\\Log\\");
  t.text("PlugDir", f(&TConfig::sPlugDir), ".\\");

  t.in(ConfigFile::Setup, "Setup");
  t.text("ClientFile1", f(&TConfig::sClientFile1), "quv.1");
  t.text("ClientFile2", f(&TConfig::sClientFile2), "quv.2");
  t.text("ClientFile3", f(&TConfig::sClientFile3), "quv.3");

  // summon_table later adds more keys to this section, each a stem with a digit behind it. Dogz
  // and BoneFamm here are separate keys from Dogz0 and BoneFamm0.
  t.in(ConfigFile::Setup, "Names");
  t.text("HealSkill", f(&TConfig::sHealSkill), "治愈术"_gbk);
  t.text("FireBallSkill", f(&TConfig::sFireBallSkill), "火球术"_gbk);
  t.text2("ClothsMan", f(&TConfig::sClothsMan), "布衣(男)"_gbk, "BaseDress(M)");
  t.text2("ClothsWoman", f(&TConfig::sClothsWoman), "布衣(女)"_gbk, "BaseDress(F)");
  t.text2("WoodenSword", f(&TConfig::sWoodenSword), "木剑"_gbk, "WoodenSword");
  t.text("Candle", f(&TConfig::sCandle), "蜡烛"_gbk);
  t.text("BasicDrug", f(&TConfig::sBasicDrug), "金创药(小量)"_gbk);
  t.text("GoldStone", f(&TConfig::sGoldStone), "金矿"_gbk);
  t.text("SilverStone", f(&TConfig::sSilverStone), "银矿"_gbk);
  t.text("SteelStone", f(&TConfig::sSteelStone), "铁矿"_gbk);
  t.text("CopperStone", f(&TConfig::sCopperStone), "铜矿"_gbk);
  t.text("BlackStone", f(&TConfig::sBlackStone), "黑铁矿"_gbk);
  // These four names lie in ShortString<15> members, so a built-in text must not be longer than 15
  // bytes. A Chinese character takes two bytes in GBK: the longest of them, Zuma3 with five
  // characters, comes to 10.
  t.short_text("Zuma1", f(&TConfig::sZuma1), "祖玛卫士"_gbk);
  t.short_text("Zuma2", f(&TConfig::sZuma2), "祖玛雕像"_gbk);
  t.short_text("Zuma3", f(&TConfig::sZuma3), "祖玛弓箭手"_gbk);
  t.short_text("Zuma4", f(&TConfig::sZuma4), "楔蛾"_gbk);
  t.text("Bee", f(&TConfig::sBee), "小角蝇"_gbk);
  t.text("Spider", f(&TConfig::sSpider), "小蜘蛛"_gbk);
  t.text("WomaHorn", f(&TConfig::sWomaHorn), "沃玛号角"_gbk);
  t.text("ZumaPiece", f(&TConfig::sZumaPiece), "祖玛头像"_gbk);
  t.text("Dogz", f(&TConfig::sDogz), "神兽"_gbk);
  t.text("BoneFamm", f(&TConfig::sBoneFamm), "变异骷髅"_gbk);
  t.text("GameGold", f(&TConfig::sGameGold), "Orvel币"_gbk);
  t.text("GamePoint", f(&TConfig::sGamePoint), "游戏点"_gbk);
  t.text("PayMentPointName", f(&TConfig::sPayMentPointName), "秒卡点"_gbk);
}

// Starts in section Setup and ends in Exp. That does not carry into the next group, since
// items_and_economy sets its own section first.
void character_rules(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  // Maps are named by text even where the default looks like a number, so this is the string "0".
  // Map, X and Y are three independent rows; a file that sets only one of them leaves the other
  // two at their defaults, so they should be changed together.
  t.text("HomeMap", f(&TConfig::sHomeMap), "0");
  t.integer("HomeX", f(&TConfig::nHomeX), 289);
  t.integer("HomeY", f(&TConfig::nHomeY), 618);
  t.text("RedHomeMap", f(&TConfig::sRedHomeMap), "3");
  t.integer("RedHomeX", f(&TConfig::nRedHomeX), 845);
  t.integer("RedHomeY", f(&TConfig::nRedHomeY), 674);
  t.text("RedDieHomeMap", f(&TConfig::sRedDieHomeMap), "3");
  t.integer("RedDieHomeX", f(&TConfig::nRedDieHomeX), 839);
  t.integer("RedDieHomeY", f(&TConfig::nRedDieHomeY), 668);
  t.integer("SafeZoneSize", f(&TConfig::nSafeZoneSize), 10);
  t.integer("StartPointSize", f(&TConfig::nStartPointSize), 2);
  t.integer("HealthFillTime", f(&TConfig::nHealthFillTime), 300);
  t.integer("SpellFillTime", f(&TConfig::nSpellFillTime), 800);
  // ReNewNameColor0 gets 255 and ReNewNameColor9 gets 252. The list is of int, but the members are
  // uint8_t, so each entry has to lie within 0 to 255, and the loop bound has to match the length
  // of both.
  const int renew_colors[10] = {255, 254, 147, 154, 229, 168, 180, 252, 180, 252};
  for (size_t i = 0; i < 10; ++i)
    t.byte("ReNewNameColor" + std::to_string(i), f(&TConfig::ReNewNameColor, i), renew_colors[i]);
  t.integer("ReNewNameColorTime", f(&TConfig::nReNewNameColorTime), 2000);
  t.flag("ReNewChangeColor", f(&TConfig::boReNewChangeColor), true);
  t.flag("ReNewLevelClearExp", f(&TConfig::boReNewLevelClearExp), true);
  t.flag("DecLampDura", f(&TConfig::boDecLampDura), true);
  t.flag("HungerSystem", f(&TConfig::boHungerSystem), false);
  t.flag("HungerDecHP", f(&TConfig::boHungerDecHP), false);
  t.flag("HungerDecPower", f(&TConfig::boHungerDecPower), false);
  // The values in braces stand for DC, MC, SC, AC, MAC, HP, MP, Hit, Speed and X2, the order of
  // kAbilityEntries. They end up in uint16_t members, so 65535 is the ceiling.
  ability_table(t, "BonusAbilof", "Warr", &TConfig::BonusAbilofWarr, {17, 20, 20, 20, 20, 1, 3, 20, 35, 0});
  ability_table(t, "BonusAbilof", "Wizard", &TConfig::BonusAbilofWizard, {17, 25, 30, 20, 15, 2, 1, 25, 35, 0});
  ability_table(t, "BonusAbilof", "Taos", &TConfig::BonusAbilofTaos, {20, 30, 17, 20, 15, 2, 1, 30, 30, 0});
  ability_table(t, "NakedAbilof", "Warr", &TConfig::NakedAbilofWarr, {512, 2560, 20, 768, 1280, 0, 0, 0, 0, 0});
  ability_table(t, "NakedAbilof", "Wizard", &TConfig::NakedAbilofWizard, {512, 512, 2560, 1280, 768, 0, 0, 5, 0, 0});
  ability_table(t, "NakedAbilof", "Taos", &TConfig::NakedAbilofTaos, {20, 30, 17, 20, 15, 2, 1, 30, 30, 0});
  t.integer("LevelValueOfTaosHP", f(&TConfig::nLevelValueOfTaosHP), 6);
  // The rates are doubles and need number; the values beside them are whole and use integer.
  // Exchanging the two makes add throw when the table is built, not when the code is compiled.
  t.number("LevelValueOfTaosHPRate", f(&TConfig::dLevelValueOfTaosHPRate), 2.0);
  t.integer("LevelValueOfTaosMP", f(&TConfig::nLevelValueOfTaosMP), 8);
  t.integer("LevelValueOfWizardHP", f(&TConfig::nLevelValueOfWizardHP), 15);
  t.number("LevelValueOfWizardHPRate", f(&TConfig::dLevelValueOfWizardHPRate), 1.0);
  t.integer("LevelValueOfWarrHP", f(&TConfig::nLevelValueOfWarrHP), 4);
  t.number("LevelValueOfWarrHPRate", f(&TConfig::dLevelValueOfWarrHPRate), 4.0);
  // Exp is entered twice, with StartMapEvent of section Setup in between. Leaving out one of these
  // in calls would file StartMapEvent or LimitExpLevel under the wrong section.
  t.in(ConfigFile::Setup, "Exp");
  t.flag("HighLevelGroupFixExp", f(&TConfig::boHighLevelGroupFixExp), true);
  t.in(ConfigFile::Setup, "Setup");
  t.flag("StartMapEvent", f(&TConfig::boStartMapEvent), false);
  t.in(ConfigFile::Setup, "Exp");
  t.integer("LimitExpLevel", f(&TConfig::nLimitExpLevel), 1000);
  t.integer("LimitExpValue", f(&TConfig::nLimitExpValue), 1);
}

void items_and_economy(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  t.integer("UPgradeWeaponGetBackTime", f(&TConfig::nUPgradeWeaponGetBackTime), 3600000);
  t.integer("ClearExpireUpgradeWeaponDays", f(&TConfig::nClearExpireUpgradeWeaponDays), 8);
  t.integer("UpgradeWeaponPrice", f(&TConfig::nUpgradeWeaponPrice), 10000);
  t.integer("UpgradeWeaponMaxPoint", f(&TConfig::nUpgradeWeaponMaxPoint), 20);
  t.integer("UpgradeWeaponDCRate", f(&TConfig::nUpgradeWeaponDCRate), 100);
  t.integer("UpgradeWeaponDCTwoPointRate", f(&TConfig::nUpgradeWeaponDCTwoPointRate), 30);
  t.integer("UpgradeWeaponDCThreePointRate", f(&TConfig::nUpgradeWeaponDCThreePointRate), 200);
  t.integer("UpgradeWeaponMCRate", f(&TConfig::nUpgradeWeaponMCRate), 100);
  t.integer("UpgradeWeaponMCTwoPointRate", f(&TConfig::nUpgradeWeaponMCTwoPointRate), 30);
  t.integer("UpgradeWeaponMCThreePointRate", f(&TConfig::nUpgradeWeaponMCThreePointRate), 200);
  t.integer("UpgradeWeaponSCRate", f(&TConfig::nUpgradeWeaponSCRate), 100);
  t.integer("UpgradeWeaponSCTwoPointRate", f(&TConfig::nUpgradeWeaponSCTwoPointRate), 30);
  t.integer("UpgradeWeaponSCThreePointRate", f(&TConfig::nUpgradeWeaponSCThreePointRate), 200);
  t.integer("HumanMaxGold", f(&TConfig::nHumanMaxGold), 10000000);
  t.integer("HumanTryModeMaxGold", f(&TConfig::nHumanTryModeMaxGold), 100000);
  t.integer("TryModeLevel", f(&TConfig::nTryModeLevel), 7);
  t.flag("TryModeUseStorage", f(&TConfig::boTryModeUseStorage), false);
  t.integer("ItemPowerRate", f(&TConfig::nItemPowerRate), 10000);
  t.integer("ItemExpRate", f(&TConfig::nItemExpRate), 10000);
  t.integer("MonRandomAddValue", f(&TConfig::nMonRandomAddValue), 10);
  t.integer("MakeRandomAddValue", f(&TConfig::nMakeRandomAddValue), 10);

  using C = TConfig;
  // The key names are put together from the kind, but the members are written out by hand, and
  // nothing compares the two. A member of Ring22 copied into the entry for Ring23 would still
  // compile and pass fits, and two keys would then set one variable. When adding a kind, check
  // each member against the entry's name, row and column.
  const AddValueFamily families[] = {
      {"Weapon",
       {{&C::nWeaponDCAddValueMaxLimit, &C::nWeaponDCAddValueRate, nullptr},
        {&C::nWeaponMCAddValueMaxLimit, &C::nWeaponMCAddValueRate, nullptr},
        {&C::nWeaponSCAddValueMaxLimit, &C::nWeaponSCAddValueRate, nullptr}},
       12, 15, 0},
      {"Dress",
       {{&C::nDressDCAddValueMaxLimit, &C::nDressDCAddValueRate, &C::nDressDCAddRate},
        {&C::nDressMCAddValueMaxLimit, &C::nDressMCAddValueRate, &C::nDressMCAddRate},
        {&C::nDressSCAddValueMaxLimit, &C::nDressSCAddValueRate, &C::nDressSCAddRate}},
       6, 20, 40},
      {"NeckLace19",
       {{&C::nNeckLace19DCAddValueMaxLimit, &C::nNeckLace19DCAddValueRate, &C::nNeckLace19DCAddRate},
        {&C::nNeckLace19MCAddValueMaxLimit, &C::nNeckLace19MCAddValueRate, &C::nNeckLace19MCAddRate},
        {&C::nNeckLace19SCAddValueMaxLimit, &C::nNeckLace19SCAddValueRate, &C::nNeckLace19SCAddRate}},
       6, 20, 30},
      {"NeckLace202124",
       {{&C::nNeckLace202124DCAddValueMaxLimit, &C::nNeckLace202124DCAddValueRate, &C::nNeckLace202124DCAddRate},
        {&C::nNeckLace202124MCAddValueMaxLimit, &C::nNeckLace202124MCAddValueRate, &C::nNeckLace202124MCAddRate},
        {&C::nNeckLace202124SCAddValueMaxLimit, &C::nNeckLace202124SCAddValueRate, &C::nNeckLace202124SCAddRate}},
       6, 20, 40},
      {"ArmRing26",
       {{&C::nArmRing26DCAddValueMaxLimit, &C::nArmRing26DCAddValueRate, &C::nArmRing26DCAddRate},
        {&C::nArmRing26MCAddValueMaxLimit, &C::nArmRing26MCAddValueRate, &C::nArmRing26MCAddRate},
        {&C::nArmRing26SCAddValueMaxLimit, &C::nArmRing26SCAddValueRate, &C::nArmRing26SCAddRate}},
       6, 20, 30},
      {"Ring22",
       {{&C::nRing22DCAddValueMaxLimit, &C::nRing22DCAddValueRate, &C::nRing22DCAddRate},
        {&C::nRing22MCAddValueMaxLimit, &C::nRing22MCAddValueRate, &C::nRing22MCAddRate},
        {&C::nRing22SCAddValueMaxLimit, &C::nRing22SCAddValueRate, &C::nRing22SCAddRate}},
       6, 20, 30},
      {"Ring23",
       {{&C::nRing23DCAddValueMaxLimit, &C::nRing23DCAddValueRate, &C::nRing23DCAddRate},
        {&C::nRing23MCAddValueMaxLimit, &C::nRing23MCAddValueRate, &C::nRing23MCAddRate},
        {&C::nRing23SCAddValueMaxLimit, &C::nRing23SCAddValueRate, &C::nRing23SCAddRate}},
       6, 20, 30},
      {"HelMet",
       {{&C::nHelMetDCAddValueMaxLimit, &C::nHelMetDCAddValueRate, &C::nHelMetDCAddRate},
        {&C::nHelMetMCAddValueMaxLimit, &C::nHelMetMCAddValueRate, &C::nHelMetMCAddRate},
        {&C::nHelMetSCAddValueMaxLimit, &C::nHelMetSCAddValueRate, &C::nHelMetSCAddRate}},
       6, 20, 30},
  };
  // The helper leaves file and section alone, so these rows and the ones after them stay in
  // section Setup, set at the top of the function.
  for (const auto& fam : families) add_value_family(t, fam);

  // The pairs of defaults run AC, MAC, DC, MC, SC, with the rate before the limit. The third pair
  // of UnknowHelMet, {30, 3}, is therefore a rate of 30 and a limit of 3 for DC.
  const UnknownFamily unknown[] = {
      {"UnknowHelMet",
       {{&C::nUnknowHelMetACAddRate, &C::nUnknowHelMetACAddValueMaxLimit},
        {&C::nUnknowHelMetMACAddRate, &C::nUnknowHelMetMACAddValueMaxLimit},
        {&C::nUnknowHelMetDCAddRate, &C::nUnknowHelMetDCAddValueMaxLimit},
        {&C::nUnknowHelMetMCAddRate, &C::nUnknowHelMetMCAddValueMaxLimit},
        {&C::nUnknowHelMetSCAddRate, &C::nUnknowHelMetSCAddValueMaxLimit}},
       {{20, 4}, {20, 4}, {30, 3}, {30, 3}, {30, 3}}},
      {"UnknowNecklace",
       {{&C::nUnknowNecklaceACAddRate, &C::nUnknowNecklaceACAddValueMaxLimit},
        {&C::nUnknowNecklaceMACAddRate, &C::nUnknowNecklaceMACAddValueMaxLimit},
        {&C::nUnknowNecklaceDCAddRate, &C::nUnknowNecklaceDCAddValueMaxLimit},
        {&C::nUnknowNecklaceMCAddRate, &C::nUnknowNecklaceMCAddValueMaxLimit},
        {&C::nUnknowNecklaceSCAddRate, &C::nUnknowNecklaceSCAddValueMaxLimit}},
       {{20, 5}, {20, 5}, {30, 5}, {30, 5}, {30, 5}}},
      {"UnknowRing",
       {{&C::nUnknowRingACAddRate, &C::nUnknowRingACAddValueMaxLimit},
        {&C::nUnknowRingMACAddRate, &C::nUnknowRingMACAddValueMaxLimit},
        {&C::nUnknowRingDCAddRate, &C::nUnknowRingDCAddValueMaxLimit},
        {&C::nUnknowRingMCAddRate, &C::nUnknowRingMCAddValueMaxLimit},
        {&C::nUnknowRingSCAddRate, &C::nUnknowRingSCAddValueMaxLimit}},
       {{20, 4}, {20, 4}, {20, 6}, {20, 6}, {20, 6}}},
  };
  for (const auto& fam : unknown) unknown_family(t, fam);

  t.integer("MonOneDropGoldCount", f(&TConfig::nMonOneDropGoldCount), 2000);
  t.integer("MakeMineHitRate", f(&TConfig::nMakeMineHitRate), 4);
  t.integer("MakeMineRate", f(&TConfig::nMakeMineRate), 12);
  t.integer("StoneTypeRate", f(&TConfig::nStoneTypeRate), 120);
  t.integer("StoneTypeRateMin", f(&TConfig::nStoneTypeRateMin), 56);
  // The four built-in ranges follow one another without gap or overlap: gold 1 to 2, silver 3 to
  // 20, steel 21 to 45, black 46 to 56, where the last bound equals the default of
  // StoneTypeRateMin. Nothing here enforces this, so moving one bound means moving its neighbour
  // as well.
  t.integer("GoldStoneMin", f(&TConfig::nGoldStoneMin), 1);
  t.integer("GoldStoneMax", f(&TConfig::nGoldStoneMax), 2);
  t.integer("SilverStoneMin", f(&TConfig::nSilverStoneMin), 3);
  t.integer("SilverStoneMax", f(&TConfig::nSilverStoneMax), 20);
  t.integer("SteelStoneMin", f(&TConfig::nSteelStoneMin), 21);
  t.integer("SteelStoneMax", f(&TConfig::nSteelStoneMax), 45);
  t.integer("BlackStoneMin", f(&TConfig::nBlackStoneMin), 46);
  t.integer("BlackStoneMax", f(&TConfig::nBlackStoneMax), 56);
  t.integer("StoneMinDura", f(&TConfig::nStoneMinDura), 3000);
  t.integer("StoneGeneralDuraRate", f(&TConfig::nStoneGeneralDuraRate), 13000);
  t.integer("StoneAddDuraRate", f(&TConfig::nStoneAddDuraRate), 20);
  t.integer("StoneAddDuraMax", f(&TConfig::nStoneAddDuraMax), 10000);
  t.flag("ControlDropItem", f(&TConfig::boControlDropItem), false);
  t.flag("InSafeDisableDrop", f(&TConfig::boInSafeDisableDrop), false);
  t.integer("CanDropGold", f(&TConfig::nCanDropGold), 1000);
  t.integer("CanDropPrice", f(&TConfig::nCanDropPrice), 500);
  t.integer("SuperRepairPriceRate", f(&TConfig::nSuperRepairPriceRate), 3);
  t.integer("RepairItemDecDura", f(&TConfig::nRepairItemDecDura), 30);
  t.flag_one("AddUserItemNewValue", f(&TConfig::boAddUserItemNewValue), true);
  t.integer("WeaponMakeUnLuckRate", f(&TConfig::nWeaponMakeUnLuckRate), 20);
  t.integer("WeaponMakeLuckPoint1", f(&TConfig::nWeaponMakeLuckPoint1), 1);
  t.integer("WeaponMakeLuckPoint2", f(&TConfig::nWeaponMakeLuckPoint2), 3);
  t.integer("WeaponMakeLuckPoint3", f(&TConfig::nWeaponMakeLuckPoint3), 7);
  t.integer("WeaponMakeLuckPoint2Rate", f(&TConfig::nWeaponMakeLuckPoint2Rate), 6);
  t.integer("WeaponMakeLuckPoint3Rate", f(&TConfig::nWeaponMakeLuckPoint3Rate), 40);
  t.flag_one("CheckUserItemPlace", f(&TConfig::boCheckUserItemPlace), true);
  t.integer("SellOffRate", f(&TConfig::nSellOffRate), 10);
  t.integer("SellOffCountLimit", f(&TConfig::nSellOffCountLimit), 5);
  t.integer("BigStorageLimitCount", f(&TConfig::nBigStorageLimitCount), 100);
  t.flag("DropGoldToPlayBag", f(&TConfig::boDropGoldToPlayBag), true);
  t.flag("ChangeUseItemNameByPlayName", f(&TConfig::boChangeUseItemNameByPlayName), true);
  t.text("ChangeUseItemName", f(&TConfig::sChangeUseItemName), "〖改〗"_gbk);
  t.integer("OffLineMsgMaxLen", f(&TConfig::nOffLineMsgMaxLen), 100);
}

// Keeps to section Setup throughout, apart from the visits to Names that summon_table makes and
// undoes. Two places depend on order: the keys after each summon table, and MasterDieMutinyPower
// before MasterDieMutinySpeed.
void combat_and_magic(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  t.integer("DecPkPointTime", f(&TConfig::nDecPkPointTime), 120000);
  t.integer("DecPkPointCount", f(&TConfig::nDecPkPointCount), 1);
  t.integer("PKFlagTime", f(&TConfig::nPKFlagTime), 60000);
  t.integer("KillHumanAddPKPoint", f(&TConfig::nKillHumanAddPKPoint), 100);
  t.integer("KillHumanDecLuckPoint", f(&TConfig::nKillHumanDecLuckPoint), 500);
  t.integer("DecLightItemDrugTime", f(&TConfig::nDecLightItemDrugTime), 500);
  t.flag("PKProtect", f(&TConfig::boPKProtect), false);
  t.integer("PKProtectLevel", f(&TConfig::nPKProtectLevel), 10);
  t.integer("RedPKProtectLevel", f(&TConfig::nRedPKProtectLevel), 10);
  t.flag("DieScatterBag", f(&TConfig::boDieScatterBag), true);
  t.integer("DieScatterBagRate", f(&TConfig::nDieScatterBagRate), 3);
  t.flag("DieRedScatterBagAll", f(&TConfig::boDieRedScatterBagAll), true);
  t.integer("DieDropUseItemRate", f(&TConfig::nDieDropUseItemRate), 30);
  t.integer("DieRedDropUseItemRate", f(&TConfig::nDieRedDropUseItemRate), 15);
  t.flag("DieDropGold", f(&TConfig::boDieDropGold), false);
  t.flag("KillByHumanDropUseItem", f(&TConfig::boKillByHumanDropUseItem), false);
  t.flag("KillByMonstDropUseItem", f(&TConfig::boKillByMonstDropUseItem), true);
  t.flag("KickExpireHuman", f(&TConfig::boKickExpireHuman), false);
  t.integer("PKDieLostExpRate", f(&TConfig::nPKDieLostExpRate), 1000);
  t.integer("PKDieLostLevelRate", f(&TConfig::nPKDieLostLevelRate), 20000);
  t.byte("PKFlagNameColor", f(&TConfig::btPKFlagNameColor), 47);
  t.byte("AllyAndGuildNameColor", f(&TConfig::btAllyAndGuildNameColor), 180);
  t.byte("WarGuildNameColor", f(&TConfig::btWarGuildNameColor), 69);
  t.byte("InFreePKAreaNameColor", f(&TConfig::btInFreePKAreaNameColor), 221);
  t.byte("PKLevel1NameColor", f(&TConfig::btPKLevel1NameColor), 251);
  t.byte("PKLevel2NameColor", f(&TConfig::btPKLevel2NameColor), 249);
  t.integer("HumanLevelDiffer", f(&TConfig::nHumanLevelDiffer), 10);
  t.flag("KillHumanWinLevel", f(&TConfig::boKillHumanWinLevel), false);
  t.integer("KillHumanWinLevelPoint", f(&TConfig::nKillHumanWinLevelPoint), 1);
  t.flag("KilledLostLevel", f(&TConfig::boKilledLostLevel), false);
  t.integer("KilledLostLevelPoint", f(&TConfig::nKilledLostLevelPoint), 1);
  t.flag("KillHumanWinExp", f(&TConfig::boKillHumanWinExp), false);
  t.integer("KillHumanWinExpPoint", f(&TConfig::nKillHumanWinExpPoint), 100000);
  t.flag("KilledLostExp", f(&TConfig::boKilledLostExp), false);
  t.integer("KillHumanLostExpPoint", f(&TConfig::nKillHumanLostExpPoint), 100000);
  t.integer("AttackPosionRate", f(&TConfig::nAttackPosionRate), 5);
  t.integer("AttackPosionTime", f(&TConfig::nAttackPosionTime), 5);
  t.integer("RevivalTime", f(&TConfig::nRevivalTime), 60000);
  t.byte("DeathColorEffect", f(&TConfig::btDeathColorEffect), 5);
  t.flag("ParalyCanRun", f(&TConfig::boParalyCanRun), false);
  t.flag("ParalyCanWalk", f(&TConfig::boParalyCanWalk), false);
  t.flag("ParalyCanHit", f(&TConfig::boParalyCanHit), false);
  t.flag("ParalyCanSpell", f(&TConfig::boParalyCanSpell), false);
  t.integer("MonsterPowerRate", f(&TConfig::nMonsterPowerRate), 10);
  t.integer("ItemsPowerRate", f(&TConfig::nItemsPowerRate), 10);
  t.integer("ItemsACPowerRate", f(&TConfig::nItemsACPowerRate), 10);
  t.flag("AllowGuardAttack", f(&TConfig::boAllowGuardAttack), false);
  t.integer("WarrorAttackTime", f(&TConfig::nWarrorAttackTime), 1200);
  t.integer("WizardAttackTime", f(&TConfig::nWizardAttackTime), 1200);
  t.integer("TaoistAttackTime", f(&TConfig::nTaoistAttackTime), 1200);
  // A key of its own, without a digit. The table that follows adds BoneFammCount0 to
  // BoneFammCount9, which lead into BoneFammArray and not to this member.
  t.integer("BoneFammCount", f(&TConfig::nBoneFammCount), 1);
  summon_table(t, "BoneFamm", &TConfig::BoneFammArray);
  t.integer("DogzCount", f(&TConfig::nDogzCount), 1);
  summon_table(t, "Dogz", &TConfig::DogzArray);
  t.flag("SpiritMutiny", f(&TConfig::boSpiritMutiny), false);
  t.integer("SpiritMutinyTime", f(&TConfig::nSpiritMutinyTime), 1800000);
  t.integer("SpiritPowerRate", f(&TConfig::nSpiritPowerRate), 2);
  t.flag("MasterDieMutiny", f(&TConfig::boMasterDieMutiny), false);
  t.integer("MasterDieMutinyRate", f(&TConfig::nMasterDieMutinyRate), 5);
  // Has to stay ahead of MasterDieMutinySpeed, which takes this value when its own key is missing.
  t.integer("MasterDieMutinyPower", f(&TConfig::nMasterDieMutinyPower), 10);
  // The speed has its own key; a file without it (written before) gives the power's value.
  t.integer_from("MasterDieMutinySpeed", f(&TConfig::nMasterDieMutinySpeed), 5, f(&TConfig::nMasterDieMutinyPower));
  t.flag_one("BBMonAutoChangeColor", f(&TConfig::boBBMonAutoChangeColor), false);
  t.integer("BBMonAutoChangeColorTime", f(&TConfig::nBBMonAutoChangeColorTime), 3000);
  t.integer("MagTurnUndeadLevel", f(&TConfig::nMagTurnUndeadLevel), 50);
  t.integer("MagTammingLevel", f(&TConfig::nMagTammingLevel), 50);
  t.integer("MagTammingTargetLevel", f(&TConfig::nMagTammingTargetLevel), 10);
  t.integer("MagTammingTargetHPRate", f(&TConfig::nMagTammingTargetHPRate), 100);
  t.integer("MagTammingCount", f(&TConfig::nMagTammingCount), 5);
  t.integer("MabMabeHitRandRate", f(&TConfig::nMabMabeHitRandRate), 100);
  t.integer("MabMabeHitMinLvLimit", f(&TConfig::nMabMabeHitMinLvLimit), 10);
  t.integer("MabMabeHitSucessRate", f(&TConfig::nMabMabeHitSucessRate), 21);
  t.integer("MabMabeHitMabeTimeRate", f(&TConfig::nMabMabeHitMabeTimeRate), 20);
  t.integer("MagicAttackRage", f(&TConfig::nMagicAttackRage), 8);
  t.integer("AmyOunsulPoint", f(&TConfig::nAmyOunsulPoint), 10);
  t.flag_one("DisableInSafeZoneFireCross", f(&TConfig::boDisableInSafeZoneFireCross), false);
  t.flag("GroupMbAttackPlayObject", f(&TConfig::boGroupMbAttackPlayObject), true);
  t.integer("PosionDecHealthTime", f(&TConfig::nPosionDecHealthTime), 2500);
  t.integer("PosionDamagarmor", f(&TConfig::nPosionDamagarmor), 12);
  t.flag("LimitSwordLong", f(&TConfig::boLimitSwordLong), false);
  t.integer("SwordLongPowerRate", f(&TConfig::nSwordLongPowerRate), 100);
  t.integer("FireBoomRage", f(&TConfig::nFireBoomRage), 1);
  t.integer("SnowWindRange", f(&TConfig::nSnowWindRange), 1);
  t.integer("ElecBlizzardRange", f(&TConfig::nElecBlizzardRange), 2);
  t.flag("PullPlayObject", f(&TConfig::boPullPlayObject), false);
  t.integer("MagicValidTimeRate", f(&TConfig::nMagicValidTimeRate), 100);
  t.integer("MagicPowerRate", f(&TConfig::nMagicPowerRate), 100);
  t.flag("DamageMP", f(&TConfig::boDamageMP), true);
  t.flag("GroupMbAttackSlave", f(&TConfig::boGroupMbAttackSlave), false);
  t.integer("MagicDedingUseTime", f(&TConfig::nMagicDedingUseTime), 10);
  t.flag("DedingAllowPK", f(&TConfig::boDedingAllowPK), true);
  t.integer("CopyHumanBagCount", f(&TConfig::nCopyHumanBagCount), 40);
  t.integer("AllowCopyHumanCount", f(&TConfig::nAllowCopyHumanCount), 1);
  t.flag("AddMasterName", f(&TConfig::boAddMasterName), true);
  // The one key in the table with the NeverWritten rule.
  t.never_written("CopyHumName", f(&TConfig::sCopyHumName), "的英雄"_gbk);
  t.integer("CopyHumAddHPRate", f(&TConfig::nCopyHumAddHPRate), 60);
  t.integer("CopyHumAddMPRate", f(&TConfig::nCopyHumAddMPRate), 60);
  // Each of the three lists is a single text of item names parted by plain commas with no space
  // after them; the row does not split it.
  t.text("CopyHumBagItems1", f(&TConfig::sCopyHumBagItems1), "超级金创药,超级魔法药"_gbk);
  t.text("CopyHumBagItems2", f(&TConfig::sCopyHumBagItems2), "超级金创药,超级魔法药"_gbk);
  t.text("CopyHumBagItems3", f(&TConfig::sCopyHumBagItems3),
         "超级金创药,超级魔法药,灰色药粉(大量),黄色药粉(大量),护身符(大)"_gbk);
  t.flag("AllowReCallMobOtherHum", f(&TConfig::boAllowReCallMobOtherHum), true);
  t.flag("NeedLevelHighTarget", f(&TConfig::boNeedLevelHighTarget), true);
  t.flag("PullCrossInSafeZone", f(&TConfig::boPullCrossInSafeZone), true);
  t.integer("FireDelayTimeRate", f(&TConfig::nFireDelayTimeRate), 100);
  t.integer("FirePowerRate", f(&TConfig::nFirePowerRate), 100);
  t.flag("ChangeMapFireExtinguish", f(&TConfig::boChangeMapFireExtinguish), true);
  t.integer("DidingPowerRate", f(&TConfig::nDidingPowerRate), 100);
}

// Stays in section Setup from beginning to end, so a key can be inserted anywhere without another
// call of in. flag and flag_one are mixed key by key, so copy the method along with the key when
// moving a line.
void movement_and_timers(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  t.flag("DiableHumanRun", f(&TConfig::boDiableHumanRun), true);
  t.flag("RunHuman", f(&TConfig::boRunHuman), false);
  t.flag("RunMon", f(&TConfig::boRunMon), false);
  t.flag("RunNpc", f(&TConfig::boRunNpc), false);
  t.flag_one("RunGuard", f(&TConfig::boRunGuard), false);
  t.flag("WarDisableHumanRun", f(&TConfig::boWarDisableHumanRun), false);
  t.flag("GMRunAll", f(&TConfig::boGMRunAll), false);
  t.flag("SafeAreaLimitedRun", f(&TConfig::boSafeAreaLimitedRun), false);
  t.flag_one("UserMoveCanDupObj", f(&TConfig::boUserMoveCanDupObj), false);
  t.flag_one("UserMoveCanOnItem", f(&TConfig::boUserMoveCanOnItem), true);
  t.integer("UserMoveTime", f(&TConfig::nUserMoveTime), 10);
  t.integer("StartPermission", f(&TConfig::nStartPermission), 0);
  t.flag("OldClientShowHiLevel", f(&TConfig::boOldClientShowHiLevel), true);
  t.flag("ShowScriptActionMsg", f(&TConfig::boShowScriptActionMsg), true);
  t.integer("RunSocketDieLoopLimit", f(&TConfig::nRunSocketDieLoopLimit), 100);
  t.flag("ThreadRun", f(&TConfig::boThreadRun), false);
  t.integer("SaveHumanRcdTime", f(&TConfig::nSaveHumanRcdTime), 600000);
  t.integer("HumanFreeDelayTime", f(&TConfig::nHumanFreeDelayTime), 300000);
  t.integer("MakeGhostTime", f(&TConfig::nMakeGhostTime), 180000);
  t.integer("ClearDropOnFloorItemTime", f(&TConfig::nClearDropOnFloorItemTime), 3600000);
  t.integer("FloorItemCanPickUpTime", f(&TConfig::nFloorItemCanPickUpTime), 120000);
  t.flag("PasswordLockSystem", f(&TConfig::boPasswordLockSystem), false);
  t.flag("PasswordLockDealAction", f(&TConfig::boPasswordLockDealAction), false);
  t.flag("PasswordLockDropAction", f(&TConfig::boPasswordLockDropAction), false);
  t.flag("PasswordLockGetBackItemAction", f(&TConfig::boPasswordLockGetBackItemAction), false);
  t.flag("PasswordLockHumanLogin", f(&TConfig::boPasswordLockHumanLogin), false);
  t.flag("PasswordLockWalkAction", f(&TConfig::boPasswordLockWalkAction), false);
  t.flag("PasswordLockRunAction", f(&TConfig::boPasswordLockRunAction), false);
  t.flag("PasswordLockHitAction", f(&TConfig::boPasswordLockHitAction), false);
  t.flag("PasswordLockSpellAction", f(&TConfig::boPasswordLockSpellAction), false);
  t.flag("PasswordLockSendMsgAction", f(&TConfig::boPasswordLockSendMsgAction), false);
  t.flag("PasswordLockUserItemAction", f(&TConfig::boPasswordLockUserItemAction), false);
  t.flag("PasswordLockInObModeAction", f(&TConfig::boPasswordLockInObModeAction), false);
  t.flag("PasswordErrorKick", f(&TConfig::boPasswordErrorKick), false);
  t.integer("PasswordErrorCountLock", f(&TConfig::nPasswordErrorCountLock), 3);
  t.integer("SoftVersionDate", f(&TConfig::nSoftVersionDate), 20020522);
  t.flag_one("CanOldClientLogon", f(&TConfig::boCanOldClientLogon), true);
  // The member is a uint8_t, so the key needs byte. With integer the line would still compile, and
  // add would throw at the first use of the table.
  t.byte("ItemSpeedTime", f(&TConfig::btItemSpeedTime), 25);
  t.integer("MaxHitMsgCount", f(&TConfig::nMaxHitMsgCount), 1);
  t.integer("MaxSpellMsgCount", f(&TConfig::nMaxSpellMsgCount), 1);
  t.integer("MaxRunMsgCount", f(&TConfig::nMaxRunMsgCount), 1);
  t.integer("MaxWalkMsgCount", f(&TConfig::nMaxWalkMsgCount), 1);
  t.integer("MaxTurnMsgCount", f(&TConfig::nMaxTurnMsgCount), 1);
  t.integer("MaxSitDonwMsgCount", f(&TConfig::nMaxSitDonwMsgCount), 1);
  t.integer("MaxDigUpMsgCount", f(&TConfig::nMaxDigUpMsgCount), 1);
  t.flag("SpellSendUpdateMsg", f(&TConfig::boSpellSendUpdateMsg), false);
  t.flag("ActionSendActionMsg", f(&TConfig::boActionSendActionMsg), false);
  t.integer("OverSpeedKickCount", f(&TConfig::nOverSpeedKickCount), 4);
  t.integer("DropOverSpeed", f(&TConfig::nDropOverSpeed), 10);
  t.flag("KickOverSpeed", f(&TConfig::boKickOverSpeed), false);
  t.byte("SpeedControlMode", f(&TConfig::btSpeedControlMode), 0);
  t.integer("HitIntervalTime", f(&TConfig::nHitIntervalTime), 900);
  t.integer("MagicHitIntervalTime", f(&TConfig::nMagicHitIntervalTime), 800);
  t.integer("RunIntervalTime", f(&TConfig::nRunIntervalTime), 600);
  t.integer("WalkIntervalTime", f(&TConfig::nWalkIntervalTime), 600);
  t.integer("TurnIntervalTime", f(&TConfig::nTurnIntervalTime), 600);
  t.flag_one("ControlActionInterval", f(&TConfig::boControlActionInterval), true);
  t.flag_one("ControlWalkHit", f(&TConfig::boControlWalkHit), true);
  t.flag_one("ControlRunLongHit", f(&TConfig::boControlRunLongHit), true);
  t.flag_one("ControlRunHit", f(&TConfig::boControlRunHit), true);
  t.flag_one("ControlRunMagic", f(&TConfig::boControlRunMagic), true);
  t.integer("ActionIntervalTime", f(&TConfig::nActionIntervalTime), 350);
  t.integer("RunLongHitIntervalTime", f(&TConfig::nRunLongHitIntervalTime), 800);
  t.integer("RunHitIntervalTime", f(&TConfig::nRunHitIntervalTime), 800);
  t.integer("WalkHitIntervalTime", f(&TConfig::nWalkHitIntervalTime), 800);
  t.integer("RunMagicIntervalTime", f(&TConfig::nRunMagicIntervalTime), 900);
  t.flag("DisableStruck", f(&TConfig::boDisableStruck), false);
  t.flag("DisableSelfStruck", f(&TConfig::boDisableSelfStruck), false);
  t.integer("StruckTime", f(&TConfig::nStruckTime), 100);
  t.flag_one("TestSpeedMode", f(&TConfig::boTestSpeedMode), false);
  t.integer("GetDBSockMsgTime", f(&TConfig::nGetDBSockMsgTime), 5000);
}

void chat_and_colours(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  t.flag("ShutRedMsgShowGMName", f(&TConfig::boShutRedMsgShowGMName), false);
  t.flag("ShowMakeItemMsg", f(&TConfig::boShowMakeItemMsg), false);
  t.flag("ShowGuildName", f(&TConfig::boShowGuildName), true);
  t.flag("ShowRankLevelName", f(&TConfig::boShowRankLevelName), true);
  t.flag("MonSayMsg", f(&TConfig::boMonSayMsg), false);
  t.integer("SayMsgMaxLen", f(&TConfig::nSayMsgMaxLen), 80);
  t.integer("SayMsgTime", f(&TConfig::nSayMsgTime), 3000);
  t.integer("SayMsgCount", f(&TConfig::nSayMsgCount), 2);
  t.integer("DisableSayMsgTime", f(&TConfig::nDisableSayMsgTime), 60000);
  t.integer("SayRedMsgMaxLen", f(&TConfig::nSayRedMsgMaxLen), 255);
  t.integer("CanShoutMsgLevel", f(&TConfig::nCanShoutMsgLevel), 7);
  t.integer("SendRefMsgRange", f(&TConfig::nSendRefMsgRange), 12);
  using C = TConfig;
  // An entry names two members of TConfig through member pointers, together with a default for
  // each. The defaults are written as int but go into uint8_t members, so they have to stay within
  // 0 to 255.
  const struct {
    const char* kind;
    uint8_t TConfig::*fore;
    uint8_t TConfig::*back;
    int fore_default, back_default;
  } colours[] = {
      {"Hear", &C::btHearMsgFColor, &C::btHearMsgBColor, 0, 255},
      {"Whisper", &C::btWhisperMsgFColor, &C::btWhisperMsgBColor, 252, 255},
      {"GMWhisper", &C::btGMWhisperMsgFColor, &C::btGMWhisperMsgBColor, 255, 56},
      {"Cry", &C::btCryMsgFColor, &C::btCryMsgBColor, 0, 151},
      {"Green", &C::btGreenMsgFColor, &C::btGreenMsgBColor, 219, 255},
      {"Blue", &C::btBlueMsgFColor, &C::btBlueMsgBColor, 255, 252},
      {"Red", &C::btRedMsgFColor, &C::btRedMsgBColor, 255, 56},
      {"Guild", &C::btGuildMsgFColor, &C::btGuildMsgBColor, 219, 255},
      {"Group", &C::btGroupMsgFColor, &C::btGroupMsgBColor, 196, 255},
      {"Cust", &C::btCustMsgFColor, &C::btCustMsgBColor, 252, 255},
  };
  // The entry Hear gives HearMsgFColor with 0 and HearMsgBColor with 255. Foreground and
  // background stand next to each other in the table, and the ten entries make twenty rows. A new
  // message kind needs only an entry above and its two members.
  for (const auto& c : colours) {
    t.byte(std::string(c.kind) + "MsgFColor", f(c.fore), c.fore_default);
    t.byte(std::string(c.kind) + "MsgBColor", f(c.back), c.back_default);
  }
  t.flag_one("SendCustemMsg", f(&TConfig::boSendCustemMsg), true);
  t.flag_one("SubkMasterSendMsg", f(&TConfig::boSubkMasterSendMsg), true);
  t.flag("ShowExceptionMsg", f(&TConfig::boShowExceptionMsg), false);
  t.flag("ShowPreFixMsg", f(&TConfig::boShowPreFixMsg), true);
  t.flag("SendOnlineCount", f(&TConfig::boSendOnlineCount), true);
  t.integer("SendOnlineCountRate", f(&TConfig::nSendOnlineCountRate), 10);
  t.integer("SendOnlineTime", f(&TConfig::nSendOnlineTime), 300000);
  t.integer("ConsoleShowUserCountTime", f(&TConfig::nConsoleShowUserCountTime), 600000);
  t.integer("ShowLineNoticeTime", f(&TConfig::nShowLineNoticeTime), 300000);
  // An integer and not a byte, unlike the message colours above, because its member is 32 bits
  // wide.
  t.integer("LineNoticeColor", f(&TConfig::nLineNoticeColor), 2);
}

// Plain rows in section Setup. None of them has a source or a text for the second edition, so
// their order among themselves has no bearing on the values they get.
void guilds_and_castles(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  t.integer("GroupMembersMax", f(&TConfig::nGroupMembersMax), 10);
  t.integer("BuildGuild", f(&TConfig::nBuildGuild), 1000000);
  t.integer("MakeDurg", f(&TConfig::nMakeDurg), 100);
  t.integer("GuildWarFee", f(&TConfig::nGuildWarFee), 30000);
  t.integer("HireGuard", f(&TConfig::nHireGuard), 300000);
  t.integer("HireArcher", f(&TConfig::nHireArcher), 300000);
  t.integer("RepairDoor", f(&TConfig::nRepairDoor), 2000000);
  t.integer("RepairWall", f(&TConfig::nRepairWall), 500000);
  t.integer("CastleMemberPriceRate", f(&TConfig::nCastleMemberPriceRate), 80);
  t.integer("CastleGoldMax", f(&TConfig::nCastleGoldMax), 10000000);
  t.integer("CastleOneDayGold", f(&TConfig::nCastleOneDayGold), 2000000);
  t.text("CastleName", f(&TConfig::sCastleName), "沙巴克"_gbk);
  t.text("CastleHomeMap", f(&TConfig::sCastleHomeMap), "3");
  t.integer("CastleHomeX", f(&TConfig::nCastleHomeX), 644);
  t.integer("CastleHomeY", f(&TConfig::nCastleHomeY), 290);
  t.integer("CastleWarRangeX", f(&TConfig::nCastleWarRangeX), 100);
  t.integer("CastleWarRangeY", f(&TConfig::nCastleWarRangeY), 100);
  t.integer("CastleTaxRate", f(&TConfig::nCastleTaxRate), 5);
  t.flag("CastleGetAllNpcTax", f(&TConfig::boCastleGetAllNpcTax), false);
  t.integer("TryDealTime", f(&TConfig::nTryDealTime), 3000);
  t.integer("DealOKTime", f(&TConfig::nDealOKTime), 1000);
  t.flag("CanNotGetBackDeal", f(&TConfig::boCanNotGetBackDeal), true);
  t.flag("DisableDeal", f(&TConfig::boDisableDeal), false);
  t.integer("MasterOKLevel", f(&TConfig::nMasterOKLevel), 500);
  t.integer("MasterOKCreditPoint", f(&TConfig::nMasterOKCreditPoint), 0);
  t.integer("MasterOKBonusPoint", f(&TConfig::nMasterOKBonusPoint), 0);
  t.integer("GuildRecallTime", f(&TConfig::nGuildRecallTime), 180);
  t.integer("GroupRecallTime", f(&TConfig::nGroupRecallTime), 180);
  t.integer("GuildRankNameLen", f(&TConfig::nGuildRankNameLen), 16);
  t.integer("GuildNameLen", f(&TConfig::nGuildNameLen), 16);
  t.integer("GuildMemberMaxLimit", f(&TConfig::nGuildMemberMaxLimit), 200);
  t.integer("StartCastleWarDays", f(&TConfig::nStartCastleWarDays), 4);
  t.integer("StartCastlewarTime", f(&TConfig::nStartCastlewarTime), 20);
  t.integer("ShowCastleWarEndMsgTime", f(&TConfig::nShowCastleWarEndMsgTime), 600000);
  t.integer("CastleWarTime", f(&TConfig::nCastleWarTime), 10800000);
  t.integer("GetCastleTime", f(&TConfig::nGetCastleTime), 600000);
  t.integer("GuildWarTime", f(&TConfig::nGuildWarTime), 10800000);
}

void monsters_and_variables(Builder& t) {
  t.in(ConfigFile::Setup, "Setup");
  // This and ItemNumberEx are the only rows with the Counter rule. Their defaults have to fit a
  // 32-bit signed integer: 1073741823 is below the limit of 2147483647.
  t.counter("ItemNumber", f(&TConfig::nItemNumber), 0);
  t.counter("ItemNumberEx", f(&TConfig::nItemNumberEx), 1073741823);
  t.integer("MonUpLvNeedKillBase", f(&TConfig::nMonUpLvNeedKillBase), 100);
  t.integer("MonUpLvRate", f(&TConfig::nMonUpLvRate), 16);
  // The eight values go to MonUpLvNeedKillCount0 to MonUpLvNeedKillCount7, so index 2 gets 50 and
  // index 7 gets 1200. The loop bound has to match this list as well as the member; f checks only
  // the member.
  const int kill_counts[8] = {0, 0, 50, 100, 200, 300, 600, 1200};
  for (size_t i = 0; i < 8; ++i)
    t.integer("MonUpLvNeedKillCount" + std::to_string(i), f(&TConfig::MonUpLvNeedKillCount, i), kill_counts[i]);
  const int slave_colors[9] = {255, 254, 147, 154, 229, 168, 180, 252, 249};
  for (size_t i = 0; i < 9; ++i) t.byte("SlaveColor" + std::to_string(i), f(&TConfig::SlaveColor, i), slave_colors[i]);
  t.integer("GenMonRate", f(&TConfig::nGenMonRate), 10);
  t.integer("ProcessMonRandRate", f(&TConfig::nProcessMonRandRate), 5);
  t.integer("ProcessMonLimitCount", f(&TConfig::nProcessMonLimitCount), 5);
  t.integer("ProcessMonsterInterval", f(&TConfig::nProcessMonsterInterval), 2);
  t.integer("ScriptGotoCountLimit", f(&TConfig::nScriptGotoCountLimit), 30);
  using C = TConfig;
  // The built-in ranges don't overlap. Prizes 1 to 5 lie end to end from 16185 down to 14000, and
  // prize 6 covers 1 to 4999, so a number such as 5000 falls in no range. A bound can't be moved
  // alone: prize 2 ends at 16179 because prize 1 begins at 16180.
  const struct {
    int32_t TConfig::*min;
    int32_t TConfig::*max;
    int32_t TConfig::*gold;
    int min_default, max_default, gold_default;
  } lottery[6] = {
      {&C::nWinLottery1Min, &C::nWinLottery1Max, &C::nWinLottery1Gold, 16180, 16185, 1000000},
      {&C::nWinLottery2Min, &C::nWinLottery2Max, &C::nWinLottery2Gold, 16170, 16179, 200000},
      {&C::nWinLottery3Min, &C::nWinLottery3Max, &C::nWinLottery3Gold, 16150, 16169, 100000},
      {&C::nWinLottery4Min, &C::nWinLottery4Max, &C::nWinLottery4Gold, 16000, 16149, 10000},
      {&C::nWinLottery5Min, &C::nWinLottery5Max, &C::nWinLottery5Gold, 14000, 15999, 1000},
      {&C::nWinLottery6Min, &C::nWinLottery6Max, &C::nWinLottery6Gold, 1, 4999, 500},
  };
  // The array counts from 0 and the keys from 1, so lottery[0] becomes WinLottery1Min and
  // WinLottery1Max.
  for (int i = 0; i < 6; ++i) {
    const std::string stem = "WinLottery" + std::to_string(i + 1);
    t.integer(stem + "Min", f(lottery[i].min), lottery[i].min_default);
    t.integer(stem + "Max", f(lottery[i].max), lottery[i].max_default);
  }
  // Stands between the bounds and the gold amounts in the table. That is why the gold rows have a
  // loop of their own; adding them in the loop above would put them ahead of this key.
  t.integer("WinLotteryRate", f(&TConfig::nWinLotteryRate), 30000);
  for (int i = 0; i < 6; ++i)
    t.integer("WinLottery" + std::to_string(i + 1) + "Gold", f(lottery[i].gold), lottery[i].gold_default);
  // GlobalVal0 to GlobalVal99 are ordinary integers, while the hundred texts after them carry the
  // ScriptText rule. Both are members of the record, so ApplyConfigDefaults resets them with
  // everything else and would wipe the values held by a record in use.
  for (size_t i = 0; i < 100; ++i) t.integer("GlobalVal" + std::to_string(i), f(&TConfig::GlobalVal, i), 0);
  for (size_t i = 0; i < 100; ++i) t.script_text("GlobalStrVal" + std::to_string(i), f(&TConfig::GlobalStrVal, i));
  t.integer("WinLotteryCount", f(&TConfig::nWinLotteryCount), 0);
  t.integer("NoWinLotteryCount", f(&TConfig::nNoWinLotteryCount), 0);
  // The six counts are separate members and not an array, so this list of member pointers is what
  // lets one loop make WinLotteryLevel1 to WinLotteryLevel6.
  int32_t TConfig::*const levels[6] = {&C::nWinLotteryLevel1, &C::nWinLotteryLevel2, &C::nWinLotteryLevel3,
                                       &C::nWinLotteryLevel4, &C::nWinLotteryLevel5, &C::nWinLotteryLevel6};
  for (int i = 0; i < 6; ++i) t.integer("WinLotteryLevel" + std::to_string(i + 1), f(levels[i]), 0);
  t.integer("LimitMinOrderLevel", f(&TConfig::nLimitMinOrderLevel), 30);
  // Our own keys of section Setup follow those of the server's design.
  t.integer("MaxMapCells", f(&TConfig::nMaxMapCells), 4'000'000);
  t.integer("DBCloseWaitTime", f(&TConfig::nDBCloseWaitTime), 60);
  t.flag("AdminCheckAddr", f(&TConfig::boAdminCheckAddr), true);
}

// Several keys repeat names found in section Setup, such as WarrorAttackTime and DieScatterBag,
// but lead to members of their own with Hero in the name. A row is identified by file, section and
// key together, so a lookup has to give HeroSetup to reach these.
void hero(Builder& t) {
  t.in(ConfigFile::Setup, "HeroSetup");
  t.integer("StartLevel", f(&TConfig::nStartLevel), 1);
  t.integer("KillMonExpRate", f(&TConfig::nKillMonExpRate), 40);
  // These are the defaults of BagItemCount0 to BagItemCount3; despite the name of the list, both
  // key and member are called BagItemCount.
  const int bag_levels[4] = {1, 20, 30, 40};
  for (size_t i = 0; i < 4; ++i) t.integer("BagItemCount" + std::to_string(i), f(&TConfig::BagItemCount, i), bag_levels[i]);
  t.integer("WarrorAttackTime", f(&TConfig::nHeroWarrorAttackTime), 1200);
  t.integer("WizardAttackTime", f(&TConfig::nHeroWizardAttackTime), 1200);
  t.integer("TaoistAttackTime", f(&TConfig::nHeroTaoistAttackTime), 1200);
  t.flag("KillByMonstDropUseItem", f(&TConfig::boHeroKillByMonstDropUseItem), true);
  t.flag("KillByHumanDropUseItem", f(&TConfig::boHeroKillByHumanDropUseItem), false);
  t.flag("DieScatterBag", f(&TConfig::boHeroDieScatterBag), true);
  t.flag("DieRedScatterBagAll", f(&TConfig::boHeroDieRedScatterBagAll), true);
  t.integer("DieDropUseItemRate", f(&TConfig::nHeroDieDropUseItemRate), 30);
  t.integer("DieRedDropUseItemRate", f(&TConfig::nHeroDieRedDropUseItemRate), 15);
  t.integer("DieScatterBagRate", f(&TConfig::nHeroDieScatterBagRate), 3);
  t.integer("HeroAddHPRate", f(&TConfig::nHeroAddHPRate), 60);
  t.integer("HeroAddMPRate", f(&TConfig::nHeroAddMPRate), 60);
  t.integer("MaxFirDragonPoint", f(&TConfig::nMaxFirDragonPoint), 30);
  t.integer("AddFirDragonPoint", f(&TConfig::nAddFirDragonPoint), 1);
  t.integer("DecFirDragonPoint", f(&TConfig::nDecFirDragonPoint), 3);
  t.integer("HeroAttackRate", f(&TConfig::nHeroAttackRate), 100);

  // None of the four names here has a text for the second edition, so ApplyEditionDefaults leaves
  // them as they are even when it changes the player's item of the same key in section Names.
  t.in(ConfigFile::Setup, "HeroNames");
  t.text("ClothsMan", f(&TConfig::sHeroClothsMan), "布衣(男)"_gbk);
  // These two fall back on the player's item of the same key.
  t.text_from("ClothsWoman", f(&TConfig::sHeroClothsWoman), "布衣(女)"_gbk, f(&TConfig::sClothsWoman), "");
  t.text("WoodenSword", f(&TConfig::sHeroWoodenSword), "木剑"_gbk);
  t.text_from("BasicDrug", f(&TConfig::sHeroBasicDrug), "金创药(小量)"_gbk, f(&TConfig::sBasicDrug), "");
}

// Runs the groups in the order in which their rows are to stand. share_and_names has to come
// before hero, whose ClothsWoman and BasicDrug take their values from the player's names when
// missing. The other sources, CastleDir and MasterDieMutinyPower, lie in the same group as the
// keys that use them.
std::vector<TConfigKey> build_table() {
  std::vector<TConfigKey> rows;
  // Saves moving the rows while the table grows. It is not a limit, and nothing depends on the
  // number: references from add are dropped before the next row is appended.
  rows.reserve(900);
  Builder t(rows);
  guild_and_server(t);
  share_and_names(t);
  character_rules(t);
  items_and_economy(t);
  combat_and_magic(t);
  movement_and_timers(t);
  chat_and_colours(t);
  guilds_and_castles(t);
  monsters_and_variables(t);
  hero(t);
  return rows;
}

// Chooses the default by kind and ignores the rule, so counters, script texts and keys with a
// source get their own stored default here. A source is not consulted.
void apply_default(const TConfigKey& row, TConfig& c, int edition) {
  switch (row.kind) {
    case KeyKind::Number: row.field.set_number(c, row.number_default); break;
    // The row is asked for the text of the given edition, so those made by text2 can give a
    // different one in each. Short texts take the same path.
    case KeyKind::Text:
    case KeyKind::ShortText: row.field.set_text(c, row.edition_text_default(edition)); break;
    // Integer, Word, Byte and the three flag kinds all keep their default in int_default. A new
    // kind with a default stored elsewhere needs a case of its own, or it would end up here.
    default: row.field.set_int(c, row.int_default); break;
  }
}

}  // namespace

// Gives the same table on each call, and since it is const and never rebuilt, references and
// pointers to its rows stay good while the program runs.
const std::vector<TConfigKey>& ConfigKeys() {
  // Built on the first call; the language guarantees that threads arriving together wait for one
  // build. If build_table throws, from a kind that doesn't fit or an index out of bounds, the
  // table stays unbuilt and the next call tries again.
  static const std::vector<TConfigKey> table = build_table();
  return table;
}

// Searches from the top and gives the first row that matches in all three parts, or null when
// there is none, so callers have to test the result. The section matters: WoodenSword exists in
// both Names and HeroNames. The pointer leads into the static table and must not be deleted.
const TConfigKey* FindConfigKey(ConfigFile file, std::string_view section, std::string_view key) {
  for (const TConfigKey& row : ConfigKeys())
    if (row.file == file && same_text(row.section, section) && same_text(row.key, key)) return &row;
  return nullptr;
}

// Fills a record with the defaults of one edition. It overwrites whatever is there, counters and
// script variables included: ItemNumber goes back to 0. Stand-alone settings are left out, so
// filling a second record doesn't disturb the globals of the running program.
void ApplyConfigDefaults(TConfig& c, int edition) {
  for (const TConfigKey& row : ConfigKeys())
    if (row.field.in_record()) apply_default(row, c, edition);
  // Remembered so that ApplyEditionDefaults can later tell which built-in texts this record was
  // filled with.
  c.nDefaultsEdition = edition;
}

// The other half of ApplyConfigDefaults: between them the two cover each row once. This one
// changes globals and leaves nDefaultsEdition alone, since no record is filled.
void ApplyStandaloneDefaults(int edition) {
  // A stand-alone setting's place does not depend on the record it is asked through.
  for (const TConfigKey& row : ConfigKeys())
    if (!row.field.in_record()) apply_default(row, Config, edition);
}

// Moves a record from one edition's built-in texts to another's without losing what has been
// changed. A text is replaced only if it still equals the default of the old edition: 木剑 under
// WoodenSword becomes WoodenSword, while any other name set there stays. Numbers and flags have
// one default and are not touched. The record must already have a true nDefaultsEdition, as
// ApplyConfigDefaults leaves it.
void ApplyEditionDefaults(TConfig& c, int edition) {
  if (c.nDefaultsEdition == edition) return;
  // Kept apart because the old edition is needed for the comparison in each row; the member itself
  // is changed only after the loop.
  const int other = c.nDefaultsEdition;
  // The tests stand in this order so that get_text is called only for rows made by text2, which
  // are known to be texts. A text typed in by hand that happens to equal the old default can't be
  // told from it and is replaced too.
  for (const TConfigKey& row : ConfigKeys())
    if (row.second_edition_text && row.field.in_record() && row.field.get_text(c) == row.edition_text_default(other))
      row.field.set_text(c, row.edition_text_default(edition));
  // Without this a second call with the same edition would compare against the old texts again,
  // and a later switch back would find nothing to replace.
  c.nDefaultsEdition = edition;
}
