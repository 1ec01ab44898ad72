#pragma once
// The car page: browse the cars one at a time, see each car's three rating bars and price, buy it
// with coins. The row of models slides out and back in on each move while the price text counts
// towards the new car's price. The car shown last is the selected car: the page copies `vehicleIndex`
// into CarChoice whenever it changes (and as the page goes), and the game scene reads it there after
// the menu scene is gone.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/state/CarChoice.h"
#include "game/frontend/VehicleDetails.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class CarSelection : public engine::Component {
public:
    CarSelection();

    // The page of the menu scene loaded last, while it lives; empty before one was created and once it
    // was destroyed. Its last choice stays in CarChoice.
    static const engine::Ref<CarSelection>& _instance() { return Instance; }

private:
    static inline engine::Ref<CarSelection> Instance;

public:
    std::vector<engine::Ref<engine::GameObject>> myVehicle;  // the car models, car i at i
    int vehicleIndex = 0;                                    // 0-based: the car shown and selected
    engine::Ref<engine::GameObject> selectBtn;               // shown while the shown car is owned
    engine::Ref<engine::GameObject> vehicleCostBtn;          // price and buy, while it is not
    engine::Ref<engine::ui::Text> vehicleCostTxt;
    std::vector<int> vehicleCostArray;  // price of car i in coins

private:
    std::string vehicleBoughtString;  // the car unlock string, read on the first frame and after each buy

public:
    engine::Ref<engine::ui::Text> totalCoinsTxt;

private:
    bool nextClick = false, previousClick = false;  // the direction of the last move
    float currentCost = 0;                          // the price the text shows
    float speed = 20000;                            // coins per second of the count

public:
    engine::Ref<engine::GameObject> nextBtn, previousBtn;
    engine::Ref<engine::GameObject> carsParent;                                // moved by the slide
    std::vector<VehicleDetails> vehicledetails;                                // ratings of car i
    engine::Ref<engine::ui::Image> maxSpeedImg, accelerationImg, handlingImg;  // filled bars
    // Each rating as a number beside its bar, so the bar is read without telling its fill by colour.
    engine::Ref<engine::ui::Text> maxSpeedTxt, accelerationTxt, handlingTxt;
    engine::Ref<engine::GameObject> ownedMark;  // a tick and "OWNED", shown while the shown car is owned
    engine::Ref<engine::ui::Text> noOfCars;     // "n/10"
    // Shown when BUY is pressed without the coins: how many are missing, and the way to free ones.
    engine::Ref<engine::GameObject> shortOfCoinsPanel;
    engine::Ref<engine::ui::Text> shortOfCoinsText;

private:
    bool cashAnim = false;  // the price text counts; once set, for the life of the page
    float fillAmountSpeed = 5;
    float carParentMoveX = 20;
    float carParentMoveTime = 0.5f;

public:
    void NextClick();
    void PreviousClick();
    void BuyClick();
    // Buys car `index` at the shown car's price, when the balance covers it.
    void BuyVehicle(int index);
    // Whether car `_index` is owned; shows the select or the price button to match.
    bool CarUnlockCheck(int _index);
    void CheckVehiclePurchase();
    void UpdateCoinTxt();
    void UpdateVehicleDetails();
    void VehicleCostAnimation();
    void CarMoveAnim();
    void SwapSound();
    void ChangeNextCar();
    void ChangePreviousCar();

    // For tests and the scene: the price the text shows now.
    float CurrentCost() const { return currentCost; }
    // The coins the last refused purchase lacked; 0 once the page moves on to another car.
    int CoinsMissing() const { return coinsMissing_; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Remember() const;  // copies the choice into CarChoice
    void ShowOnly(int index);
    void SetCounter();
    void ShortOfCoins(int missing);

    int coinsMissing_ = 0;
    int shortOfCoinsFor_ = -1;         // the car the notice speaks of
    std::optional<float> priceHomeX_;  // the price button's resting x, once shaken
};

}  // namespace game
