#pragma once
// The publishing accounts' pages: the developer page on the store, the privacy policy and the terms
// of use. All are settings (the "accounts" section of content/settings.json, and the store's
// developer address in "store"); the account the game is released under is "accounts.current", which
// the scene gives the ad controller.
#include <string>

namespace game {

enum class accountEnum { vovovuvovedu = 0, tavrelgames = 1 };

class AccountLinks {
public:
    // The ad controller's account, or without one the account the settings name. Any other value than
    // the two accounts' is kept, and opens nothing.
    static int Current();
    static int Configured();
    // Empty for an account that is neither of the two, or a link the settings leave out.
    static std::string DeveloperPage(int account);
    static std::string PrivacyPolicy(int account);
    static std::string TermsOfUse(int account);
};

}  // namespace game
