/*
 * Drives the skin shop through its public handlers and checks what a player would see and what is
 * saved. A test opens a ShopFixture on a fresh temporary folder, has the cards built, then presses
 * buttons on cards looked up by skin name. A card, the catalogue and the game manager share the
 * same item records, so a change made through one shows in the others. Restarts are played by
 * closing one fixture and opening another on the same folder; progress then has to come back from
 * the settings store.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/ui/Canvas.h"
#include "game/core/Constant.h"
#include "support/TempDir.h"
#include "game/shop/ShopFixture.h"

namespace {

using Names = std::vector<std::string>;

// With 11 catalogue names the shop makes 10 cards, because entry 0 is skipped. Card k therefore
// stands for entry k + 1 throughout.
TEST(ItemShopBuild, OneCardPerFrameFromTheSecondEntryOn) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    f.shop->LoadItem();
    // The sequence runs up to its first wait at once: the first card is there already.
    EXPECT_EQ(f.contentSkins->childCount(), 1u);
    // The first card exists before any frame, so frame 1 brings the count to 2 and frame 9, the
    // last of the loop, brings it to 10.
    for (size_t frame = 1; frame < kSkinNames.size() - 1; ++frame) {
        f.step();
        EXPECT_EQ(f.contentSkins->childCount(), frame + 1) << "after frame " << frame;
    }
    // Extra time after the last expected card, so that a surplus eleventh one would be caught.
    f.run(0.5);
    ASSERT_EQ(f.contentSkins->childCount(), kSkinNames.size() - 1) << "the id -1 look gets no card";
    for (size_t k = 0; k < f.contentSkins->childCount(); ++k) {
        ItemInShop* card = f.cardAt(k);
        ASSERT_TRUE(card->item);
        // Compares addresses, not contents: a card holding a copy would unlock its own item while
        // the list and the save kept the old state.
        EXPECT_EQ(card->item.get(), f.game->listSkin->data[k + 1].get()) << "card " << k << " shares list entry " << k + 1;
        EXPECT_TRUE(card->object().activeSelf());
        EXPECT_EQ(card->txtPrice->text, std::to_string(100 * int(k + 1)));
    }
}

// Dado (entry 9) and Varnok (entry 5) move to the front, while the other eight keep their
// catalogue order. Opening three times shows that the reordering gives the same result when it
// starts from an already reordered list.
TEST(ItemShopOpen, FeaturedSkinsComeFirstAtEveryOpening) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path(), {0, 3, 0, 5, 4, 2, 0, 3, 0, 2, 4});
    f.buildCards();
    const Names expected = {"Dado", "Varnok", "Ironman", "Deadpool", "Thanos", "X_man", "Ninja", "Robo", "Pirate", "Zombie"};
    for (int opening = 1; opening <= 3; ++opening) {
        f.shop->Show();
        EXPECT_EQ(f.cardOrder(), expected) << "opening " << opening;
        // Rebound by position: every card's texts describe the item it now shows.
        for (size_t k = 0; k < f.contentSkins->childCount(); ++k) {
            ItemInShop* c = f.cardAt(k);
            EXPECT_EQ(c->txtPrice->text, std::to_string(c->item->price)) << c->item->name;
            EXPECT_EQ(c->txtNumAd->text, std::to_string(c->item->numAds)) << c->item->name;
            EXPECT_EQ(c->object().name, "Card_" + c->item->name);
        }
        // Closes the shop, so that the next Show is a real opening and not a second press while
        // open.
        f.shop->OnClickBack();
    }
}

// The shop turns the scene's light to its own angle while open and must give back the angle it
// found.
TEST(ItemShopOpen, LightTurnsForTheShopAndBack) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    engine::Object& light = f.world.createObject("Directional Light");
    light.setEuler({30, -40, 0});
    f.shop->angleLight = {50, 30, 0};
    f.buildCards();
    f.shop->Show();
    EXPECT_TRUE(f.root->activeSelf());
    EXPECT_NEAR(glm::dot(light.rotation(), engine::euler({50, 30, 0})), 1, 1e-4);
    // The second Show must not record the shop's own angle as the one to restore. If it did,
    // closing would leave the light at (50, 30, 0) instead of (30, -40, 0).
    f.shop->Show();  // a second press while open
    f.shop->OnClickBack();
    EXPECT_FALSE(f.root->activeSelf());
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 means the
    // light is back; hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(light.rotation(), engine::euler({30, -40, 0}))), 1, 1e-4);
}

TEST(ItemShopOpen, TheLevelsCanvasesStepAsideWhileOpen) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    engine::Object& hud = f.world.createObject("HUD");
    auto* canvas = hud.addComponent<engine::ui::Canvas>();
    engine::Object& off = f.world.createObject("OffCanvas");
    auto* alreadyOff = off.addComponent<engine::ui::Canvas>();
    // Switched off before the opening, so the shop has to remember which canvases it disabled
    // itself; enabling every canvas on closing would wrongly show this one.
    alreadyOff->setEnabled(false);
    f.buildCards();
    f.shop->Show();
    EXPECT_FALSE(canvas->enabled());
    f.shop->OnClickBack();
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(alreadyOff->enabled()) << "only what the shop switched off comes back";
}

// Three fixtures on one folder stand for three sessions: the first watches one advertisement, the
// second watches the remaining two, and the third only reads the result.
TEST(ItemShopAds, ThreeAdvertisementsCountDownThenUnlockAndProgressSurvivesARestart) {
    testsupport::TempDir dir;
    std::vector<int> ads(kSkinNames.size(), 0);
    ads[1] = 3;  // Ironman
    {
        // The inner block destroys this fixture before the next one opens the same folder.
        ShopFixture f(dir.path(), ads);
        f.buildCards();
        ItemInShop* card = f.card("Ironman");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->txtNumAd->text, "3");
        card->OnWatchAdsDone();
        EXPECT_EQ(card->txtNumAd->text, "2");
        EXPECT_FALSE(card->item->unlocked);
        EXPECT_TRUE(card->buyGroup->activeSelf());
    }  // closed after the first one
    {
        // The catalogue is built with 3 advertisements again, so the 2 left and 1 watched seen
        // below can only come from the store.
        ShopFixture f(dir.path(), ads);
        f.buildCards();
        ItemInShop* card = f.card("Ironman");
        EXPECT_EQ(card->item->numAds, 2) << "restart keeps the watched one";
        EXPECT_EQ(card->item->numAdsWatched, 1);
        EXPECT_EQ(card->txtNumAd->text, "2");
        card->OnWatchAdsDone();
        EXPECT_EQ(card->txtNumAd->text, "1");
        EXPECT_FALSE(card->item->unlocked);
        // The last one takes the count from 1 to 0, which unlocks the item and swaps the buy group
        // for the use group.
        card->OnWatchAdsDone();
        EXPECT_TRUE(card->item->unlocked);
        EXPECT_FALSE(card->buyGroup->activeSelf());
        EXPECT_TRUE(card->useGroup->activeSelf());
    }
    ShopFixture f(dir.path(), ads);
    // No cards are built here: the fixture's constructor has already loaded the saved state into
    // the catalogue.
    EXPECT_TRUE(f.game->GetSkinData(1)->unlocked) << "the unlock was saved";
}

// An item whose count is already zero or below must not become unobtainable: one watched
// advertisement unlocks it, and that one is still counted.
TEST(ItemShopAds, NoAdvertisementsLeftUnlocksWithOne) {
    for (int left : {0, -2}) {
        testsupport::TempDir dir;
        ShopFixture f(dir.path());
        f.buildCards();
        ItemInShop* card = f.card("Thanos");
        card->item->numAds = left;
        card->OnWatchAdsDone();
        EXPECT_TRUE(card->item->unlocked) << "numAds " << left;
        EXPECT_EQ(card->item->numAdsWatched, 1);
        EXPECT_TRUE(card->useGroup->activeSelf());
    }
}

// One less than INT_MIN or one more than INT_MAX is signed overflow, which is undefined in C++.
// Both counters must hold at their ends, and the unlock must still happen.
TEST(ItemShopAds, CountsAtTheIntsEndsStayThere) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    f.buildCards();
    ItemInShop* card = f.card("Thanos");
    card->item->numAds = INT_MIN;
    card->item->numAdsWatched = INT_MAX;
    card->OnWatchAdsDone();
    EXPECT_EQ(card->item->numAds, INT_MIN);
    EXPECT_EQ(card->item->numAdsWatched, INT_MAX);
    EXPECT_TRUE(card->item->unlocked);
}

// Nothing in this test requests advertisements, so there is none to show when the button is
// pressed. The player gets the notice panel, and the card's count stays at 3 because only a
// finished advertisement lowers it.
TEST(ItemShopAds, NothingToWatchOpensTheNoticeAndLeavesTheCard) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path(), {0, 3});
    f.buildCards();
    ItemInShop* card = f.card("Ironman");
    card->OnClickAds();
    f.step();
    EXPECT_TRUE(f.notice->activeSelf());
    EXPECT_EQ(card->item->numAds, 3);
    EXPECT_EQ(card->txtNumAd->text, "3");
}

// Covers the boundary of the price check: 300 buys a 300 item and leaves 0, 299 is refused and
// stays 299, 1000 leaves 700.
TEST(ItemShopBuy, ExactlyThePriceBuysAndOneShortDoesNothing) {
    struct Case {
        int money;
        bool bought;
        int left;
    };
    const Case cases[] = {{300, true, 0}, {299, false, 299}, {1000, true, 700}};
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        {
            ShopFixture f(dir.path());
            f.buildCards();
            f.game->currentMoney = c.money;
            ItemInShop* card = f.card("Thanos");  // price 300
            card->OnClickBuy();
            EXPECT_EQ(card->item->unlocked, c.bought) << "money " << c.money;
            EXPECT_EQ(f.game->currentMoney, c.left) << "money " << c.money;
            EXPECT_EQ(card->useGroup->activeSelf(), c.bought);
        }
        // Restarted: a purchase was saved, a refused one left nothing behind.
        ShopFixture again(dir.path());
        EXPECT_EQ(again.game->GetSkinData(3)->unlocked, c.bought) << "money " << c.money;
        // The money was set in memory only, so after a refusal the restarted game reads 0, not
        // 299. A purchase saves the reduced amount, 700 in the last case.
        EXPECT_EQ(again.game->currentMoney, c.bought ? c.left : 0) << "money " << c.money;
    }
}

// At most one card may offer Remove. Equipping the second skin has to turn the first card back to
// Equip as well as change its own buttons.
TEST(ItemShopWear, EquipMovesRemoveToTheNewCard) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    f.buildCards();
    f.shop->Show();
    ItemInShop* first = f.card("Ninja");
    ItemInShop* second = f.card("Robo");
    // Gives the item without paying, since only owned skins can be equipped here.
    first->GetItem();
    second->GetItem();
    first->OnClickEquip();
    EXPECT_TRUE(ShopFixture::visible(first->removeButton.get()));
    EXPECT_FALSE(ShopFixture::visible(first->equipButton.get()));
    second->OnClickEquip();
    EXPECT_TRUE(ShopFixture::visible(second->removeButton.get()));
    EXPECT_FALSE(ShopFixture::visible(second->equipButton.get()));
    EXPECT_TRUE(ShopFixture::visible(first->equipButton.get()));
    EXPECT_FALSE(ShopFixture::visible(first->removeButton.get()));
    EXPECT_EQ(f.game->currentSkin.get(), second->item.get()) << "the worn skin is the list's own record";
    // Robo is entry 7 of the catalogue, and the id is what gets saved.
    EXPECT_EQ(f.store().getInt(Constant::KEY_SKIN, 0), 7);
    EXPECT_EQ(ShopFixture::shown(f.preview->currentSkin), "Robo");

    // The next opening marks the worn card, wherever it now stands.
    f.shop->OnClickBack();
    f.shop->Show();
    // Looked up again by name, because an opening rebinds cards to items by position and the
    // earlier pointer may now show another skin.
    ItemInShop* worn = f.card("Robo");
    EXPECT_TRUE(ShopFixture::visible(worn->removeButton.get()));
    // The shop's currentSkin refers to a card, whereas the game manager's refers to an item
    // record.
    EXPECT_EQ(f.shop->currentSkin.get(), worn);
    EXPECT_TRUE(ShopFixture::visible(f.card("Ninja")->equipButton.get()));
}

// Taking a skin off is not the same as wearing nothing: the id -1 look becomes the worn one and is
// saved like any other.
TEST(ItemShopWear, RemoveWearsTheDefaultLookAndSurvivesARestart) {
    testsupport::TempDir dir;
    {
        ShopFixture f(dir.path());
        f.buildCards();
        f.shop->Show();
        ItemInShop* card = f.card("Pirate");
        card->GetItem();
        card->OnClickEquip();
        card->OnClickRemove();
        ASSERT_TRUE(f.game->currentSkin);
        EXPECT_EQ(f.game->currentSkin->id, -1);
        EXPECT_EQ(ShopFixture::shown(f.preview->currentSkin), "Default");
        EXPECT_TRUE(ShopFixture::visible(card->equipButton.get()));
        EXPECT_FALSE(ShopFixture::visible(card->removeButton.get()));
        // The fallback is 0, so a missing key would fail this check instead of passing for the
        // default look.
        EXPECT_EQ(f.store().getInt(Constant::KEY_SKIN, 0), -1);
        f.shop->OnClickBack();
        EXPECT_EQ(ShopFixture::shown(f.character->currentSkin), "Default");
    }
    ShopFixture f(dir.path());
    ASSERT_TRUE(f.game->currentSkin);
    EXPECT_EQ(f.game->currentSkin->name, "Default");
    EXPECT_TRUE(f.game->GetSkinData(8)->unlocked) << "taking it off keeps it owned";
    EXPECT_EQ(ShopFixture::activeModels(f.character->listSkins), Names{"Default"});
}

// Previewing changes only the model in the shop; the worn skin, the saved id and the level's
// character follow Equip alone.
TEST(ItemShopPreview, APreviewIsNotWornAndClosingDressesTheCharacterInTheWornSkin) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    f.buildCards();
    f.shop->Show();
    ItemInShop* worn = f.card("Zombie");
    worn->GetItem();
    worn->OnClickEquip();
    for (const char* name : {"Dado", "Varnok", "Thanos"}) f.card(name)->OnClickReview();
    EXPECT_EQ(ShopFixture::activeModels(f.preview->listSkins), Names{"Thanos"}) << "one model, the last previewed";
    EXPECT_TRUE(f.card("Thanos")->border->activeSelf());
    EXPECT_FALSE(f.card("Varnok")->border->activeSelf());
    EXPECT_EQ(f.game->currentSkin->name, "Zombie");
    f.shop->OnClickBack();
    // The level's character changes on closing, and to Zombie, not to Thanos, which was previewed
    // last.
    EXPECT_EQ(ShopFixture::activeModels(f.character->listSkins), Names{"Zombie"});
    EXPECT_EQ(f.store().getInt(Constant::KEY_SKIN, 0), 10);
    // Reopened: the preview shows the worn skin again and no card keeps a stale frame.
    f.shop->Show();
    EXPECT_EQ(ShopFixture::shown(f.preview->currentSkin), "Zombie");
    for (size_t k = 0; k < f.contentSkins->childCount(); ++k) EXPECT_FALSE(f.cardAt(k)->border->activeSelf());
}

// On the second tap the card losing its frame and the card gaining it are the same one, so
// clearing the old frame after setting the new one would leave it unframed.
TEST(ItemShopPreview, TappingTheSameCardTwiceKeepsItsFrame) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    f.buildCards();
    f.shop->Show();
    f.card("Robo")->OnClickReview();
    f.card("Robo")->OnClickReview();
    EXPECT_TRUE(f.card("Robo")->border->activeSelf());
}

TEST(ItemShopControls, ButtonsAreNamedAfterTheirItem) {
    testsupport::TempDir dir;
    ShopFixture f(dir.path());
    f.buildCards();
    f.shop->Show();
    ItemInShop* card = f.card("Varnok");
    EXPECT_EQ(card->object().name, "Card_Varnok");
    EXPECT_EQ(card->adsButton->object().name, "Ads_Varnok");
    EXPECT_EQ(card->equipButton->object().name, "Equip_Varnok");
    EXPECT_EQ(card->removeButton->object().name, "Remove_Varnok");
    // The buy button has no field on the card, so it is found by its name inside the buy group.
    EXPECT_TRUE(card->buyGroup->find("Buy_Varnok"));
}

}  // namespace
