#pragma once
// What the view pages share: their JSON form, the refusal of a request (logged through the
// limiter) and the constructors the registry calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "admin/console_page.h"

std::string DumpPageJson(const nlohmann::json& j);
// Appends text as a JSON string: GBK converted to UTF-8 (text of ASCII only as it is), or, with
// gbk false, text already in UTF-8.
void AppendJsonText(std::string& out, std::string_view text, bool gbk = true);
// A value of two words as low + "/" + high; two values as a + "/" + b.
std::string LowHighText(int32_t v);
std::string RatioText(int64_t a, int64_t b);
// A 400 answer {"ok":false,"message":why}, with a limited log line naming the page.
ConsolePage::Answer RefusePageAction(std::string_view page, std::string_view why);
// The action of a page request body ("action"), parsed into parsed; empty when it has none.
std::string PageAction(std::string_view body, nlohmann::json& parsed);

std::unique_ptr<ConsolePage> MakeMonGenPage();
std::unique_ptr<ConsolePage> MakeKernelInfoPage();
std::unique_ptr<ConsolePage> MakeOnlineMsgPage();
std::unique_ptr<ConsolePage> MakePlugInPage();
std::unique_ptr<ConsolePage> MakeCommandTablePage();
std::unique_ptr<ConsolePage> MakeMerchantPage();
std::unique_ptr<ConsolePage> MakeSessionPage();
std::unique_ptr<ConsolePage> MakeLevelPage();
std::unique_ptr<ConsolePage> MakeCastlePage();
std::unique_ptr<ConsolePage> MakeOnlineHumanPage();
