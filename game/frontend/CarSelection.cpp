#include "game/frontend/CarSelection.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/AdReport.h"
#include "game/frontend/PageHandler.h"
#include "game/frontend/SoundManager.h"
#include "game/state/SaveData.h"

namespace game {

using engine::store::Prefs;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Gives a pointer into the list, or null for an index outside it, so scene lists of different
// lengths can be read with the same car index.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

CarSelection::CarSelection() {
    RegisterMethod("NextClick", [this] { NextClick(); });
    RegisterMethod("PreviousClick", [this] { PreviousClick(); });
    RegisterMethod("BuyClick", [this] { BuyClick(); });
    RegisterMethod("ChangeNextCar", [this] { ChangeNextCar(); });
    RegisterMethod("ChangePreviousCar", [this] { ChangePreviousCar(); });
}

void CarSelection::Awake() {
    Instance = this;
    Remember();
    for (auto* bar : {&maxSpeedImg, &accelerationImg, &handlingImg})
        if (*bar) (*bar)->SetFillAmount(0);
}

void CarSelection::Start() {
    vehicleBoughtString = Prefs::GetString(SaveData::vehicleUnlocked);
    CheckVehiclePurchase();
}

void CarSelection::OnEnable() {
    PageHandler::pagetype = PageTypeEnum::carselection;
    // The balance is read again each time the page is shown, as it may have changed since.
    UpdateCoinTxt();
    ReportPageShown(AdScript::myPage::upgrade, 1);
}

void CarSelection::Update() {
    if (shortOfCoinsFor_ >= 0 && shortOfCoinsFor_ != vehicleIndex) {
        shortOfCoinsFor_ = -1;
        coinsMissing_ = 0;
        SetActive(shortOfCoinsPanel, false);
    }
    VehicleCostAnimation();
    UpdateVehicleDetails();
}

// The scene (or a test) may have set the index directly since the last move: the page's last value is
// the choice. An older page that goes after a newer one was created leaves the newer one's choice.
void CarSelection::OnDestroy() {
    if (Instance.Get() != this) return;
    Remember();
    Instance = nullptr;
}

void CarSelection::Remember() const { CarChoice::vehicleIndex = vehicleIndex; }

bool CarSelection::CarUnlockCheck(int _index) {
    // A string shorter than the car list (damaged, or from a build with fewer cars) reads its missing
    // characters as not owned.
    const bool owned = _index >= 0 && _index < static_cast<int>(vehicleBoughtString.size()) &&
                       vehicleBoughtString[static_cast<size_t>(_index)] == '1';
    SetActive(selectBtn, owned);
    SetActive(vehicleCostBtn, !owned);
    SetActive(ownedMark, owned);
    return owned;
}

void CarSelection::CheckVehiclePurchase() {
    if (!CarUnlockCheck(vehicleIndex) && !vehicleCostArray.empty()) cashAnim = true;
}

void CarSelection::SetCounter() {
    if (noOfCars) noOfCars->SetText(std::to_string(vehicleIndex + 1) + "/10");
}

void CarSelection::NextClick() {
    const int last = static_cast<int>(myVehicle.size()) - 1;
    if (vehicleIndex >= last) return;
    if (vehicleIndex == last - 1) SetActive(nextBtn, false);
    SetActive(previousBtn, true);
    nextClick = true;
    previousClick = false;
    ++vehicleIndex;
    Remember();
    SetCounter();
    CarMoveAnim();
    SwapSound();
    CheckVehiclePurchase();
    Invoke("ChangeNextCar", carParentMoveTime);
}

void CarSelection::PreviousClick() {
    if (vehicleIndex <= 1) SetActive(previousBtn, false);
    if (vehicleIndex <= 0) return;
    CarMoveAnim();
    SetActive(nextBtn, true);
    nextClick = false;
    previousClick = true;
    --vehicleIndex;
    Remember();
    SetCounter();
    SwapSound();
    CheckVehiclePurchase();
    Invoke("ChangePreviousCar", carParentMoveTime);
}

void CarSelection::BuyClick() { BuyVehicle(vehicleIndex); }

void CarSelection::BuyVehicle(int index) {
    const int* price = At(vehicleCostArray, vehicleIndex);
    // A car without a price, or a negative one (bad scene data), is not for sale; the index must
    // name a car, so the unlock string never grows past the car list.
    if (!price || *price < 0 || index < 0 || index >= static_cast<int>(myVehicle.size())) return;
    const int coins = Prefs::GetInt(SaveData::totalCoins);
    if (coins < *price) {
        ShortOfCoins(*price - coins);
        return;
    }

    // A short string (damaged, or from a build with fewer cars) is padded with "not owned" to the car
    // list before the character is set.
    std::string bought = vehicleBoughtString;
    if (bought.size() < myVehicle.size()) bought.resize(myVehicle.size(), '0');
    bought[static_cast<size_t>(index)] = '1';
    // The car and its price in one commit: a crash in between must neither give the car away nor
    // take the coins for nothing.
    Prefs::Transaction([&] {
        Prefs::SetString(SaveData::vehicleUnlocked, bought);
        Prefs::SetInt(SaveData::totalCoins, Prefs::GetInt(SaveData::totalCoins) - *price);
    });
    vehicleBoughtString = Prefs::GetString(SaveData::vehicleUnlocked);
    CarUnlockCheck(index);
    UpdateCoinTxt();
}

void CarSelection::ShortOfCoins(int missing) {
    coinsMissing_ = missing;
    shortOfCoinsFor_ = vehicleIndex;
    if (shortOfCoinsText)
        shortOfCoinsText->SetText(engine::i18n::TrN("{n} more coin needed", "{n} more coins needed", missing));
    SetActive(shortOfCoinsPanel, true);
    // The price shakes its head: a short sideways wobble that settles where it was.
    if (!vehicleCostBtn) return;
    auto* rect = vehicleCostBtn->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // Measured once, so a second press during a shake settles on the same place.
    if (!priceHomeX_) priceHomeX_ = rect->anchoredPosition.x;
    const float home = *priceHomeX_;
    engine::tween::Value(*vehicleCostBtn, 0, 1,
                         [ref = engine::Ref<engine::ui::RectTransform>(rect), home](float t) {
                             if (ref) ref->anchoredPosition.x = home + 16 * std::sin(t * 6 * 3.14159265f) * (1 - t);
                         },
                         {.duration = 0.45f});
}

void CarSelection::UpdateCoinTxt() {
    if (totalCoinsTxt) totalCoinsTxt->SetText(engine::i18n::Number(Prefs::GetInt(SaveData::totalCoins)));
}

void CarSelection::VehicleCostAnimation() {
    if (cashAnim) {
        const int* price = At(vehicleCostArray, vehicleIndex);
        const float p = price ? static_cast<float>(*price) : 0.0f;
        const float step = speed * world().time.DeltaTime();
        if (nextClick) currentCost = currentCost >= p ? p : currentCost + step;
        if (previousClick) currentCost = currentCost <= p ? p : currentCost - step;
    }
    if (vehicleCostTxt) vehicleCostTxt->SetText(engine::i18n::Number(std::lround(currentCost)));
}

void CarSelection::UpdateVehicleDetails() {
    const VehicleDetails* d = At(vehicledetails, vehicleIndex);
    if (!d) return;
    const float t = std::min(1.0f, fillAmountSpeed * world().time.DeltaTime());
    const auto glide = [t](const engine::Ref<engine::ui::Image>& bar, float rating) {
        if (bar) bar->SetFillAmount(bar->FillAmount() + (rating / 100.0f - bar->FillAmount()) * t);
    };
    glide(maxSpeedImg, d->maxSpeedVal);
    glide(accelerationImg, d->accelerationVal);
    glide(handlingImg, d->handlingVal);
    // The figure is the car's rating at once; only the bar glides towards it.
    const auto figure = [](const engine::Ref<engine::ui::Text>& text, float rating) {
        const std::string shown = std::to_string(std::lround(rating));
        if (text && text->GetText() != shown) text->SetText(shown);
    };
    figure(maxSpeedTxt, d->maxSpeedVal);
    figure(accelerationTxt, d->accelerationVal);
    figure(handlingTxt, d->handlingVal);
}

void CarSelection::CarMoveAnim() {
    if (!carsParent) return;
    namespace tw = engine::tween;
    tw::MoveToAxis(*carsParent, tw::Axis::X, -carParentMoveX, {.duration = carParentMoveTime});
    // Starts when the first tween ends, bringing the row back with the new model. Both directions
    // use the same slide.
    tw::MoveToAxis(*carsParent, tw::Axis::X, 0, {.duration = carParentMoveTime, .delay = carParentMoveTime});
}

void CarSelection::SwapSound() {
    if (SoundManager* sound = SoundManager::Instance(world())) sound->PlaySound(2);
}

// Hides every model first, so an index outside the list leaves none visible.
void CarSelection::ShowOnly(int index) {
    for (auto& model : myVehicle) SetActive(model, false);
    if (const auto* model = At(myVehicle, index)) SetActive(*model, true);
}

// Both read vehicleIndex when they run, not when they were scheduled, so after quick clicks the
// late calls still show the current car.
void CarSelection::ChangeNextCar() { ShowOnly(vehicleIndex); }
void CarSelection::ChangePreviousCar() { ShowOnly(vehicleIndex); }

}  // namespace game
