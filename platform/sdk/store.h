#pragma once
// The app's page in a store, opened after a good rating. The host decides
// what opening means: the desktop hands the address to the system's opener,
// headless runs and tests only log and trace it. Only addresses of the
// schemes a store page uses are opened; anything else is refused, so a
// setting that was tampered with never starts a program or opens a file.
#include <functional>
#include <string>
#include <string_view>

namespace Engine::Store {

// Opens an address that passed the check. Null (the default): nothing opens.
using Opener = std::function<void(const std::string& address)>;
void SetOpener(Opener opener);

// "market://" (a phone's store) or "https://", then printable characters
// without spaces or quotes.
bool IsStoreAddress(std::string_view address);
// Logs the address and traces it as "store" (with `address` and `opened`),
// then hands an allowed one to the opener. False when it was refused.
bool OpenPage(std::string_view address);

}  // namespace Engine::Store
