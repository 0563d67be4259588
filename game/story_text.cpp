/*
 * Holds the constant text of the story scenes and the stage commentary, and finds a commentary
 * entry by its id. Script texts put the speaker first and separate speaker and spoken lines with
 * ';', while commentary texts hold only the lines. The story scenes walk the fixed-length script
 * arrays from first entry to last, and ShowCommentary asks FindCommentEntry for one entry each
 * time it draws. Text used by several entries is defined once in the anonymous namespace, so those
 * entries all point at the same array.
 */
#include "game/story_text.h"

#include "game/game_numbers.h"

namespace {

// The sponsor's gift names kFaceSponsor, an image number that holds no picture, so it shows no face.

// Lines both time-over variants share.
const char kTimeOverRuling[] = "Dravonne;残念ながら、皆さんの挑戦はここまで。;番組のルールは絶対なのです。";
// Both time-over scripts place kTimeOverRuling and then this farewell as their second and third
// entries from the end, so the two variants differ only in their openings and final remarks.
const char kTimeOverFarewell[] = "Dravonne;それでは皆さん、また次回お会いしましょう！";

// The shrine maiden's answer to every question about the prize.
const char kOfferingBoxLine[] = "Sabeline;お賽銭箱は、あちらでございます。";

// Ids 1 and 3 show this text with the same face; id 1 is the one ShowCommentary keeps at the head
// of the queue instead of advancing it.
const char kCommentStart[] = "さあ、いよいよスタートです！";
// Ids 5 and 21 share this text but draw different faces, so the same words appear beside the staff
// or the guest icon depending on which id is queued.
const char kCommentTimeLimit[] = "制限時間にご注意ください。";

} // namespace

// The length comes from kOpeningLines in the header, so that count and these initializers must
// change together. EnterStage plays this script only when entering stage 1, before the stage music
// starts.
const ScriptEntry kOpeningScript[kOpeningLines] = {
    {"Dravonne;さあ始まりました！ クイルマーチ射撃ショー！", kFaceDravonne},
    {"Tessaly;招待状が来たから来てみたけど……何ここ？", kFaceTessaly},
    {"Brumwen;ずいぶん派手な舞台だな。ライトがまぶしい。", kFaceBrumwen},
    {"Fenlow;タダで豪華ディナーって話じゃなかったっけ？", kFaceFenlow},
    {"Ortansa;わたくしを待たせるなんて、いい度胸ですわね。", kFaceOrtansa},
    {"Velisse;ふわぁ……お昼寝してたら、ここにいました。", kFaceVelisse},
    {"Caddow;やれやれ、年寄りを夜中に呼び出しおって。", kFaceCaddow},
    {"Pimbrel;ねえねえ、賞品は？ 賞品はどこにあるの？", kFacePimbrel},
    {"Ilvane;……用件を聞こう。手短にな。", kFaceIlvane},
    {"Caddow;おい司会者、わしらを集めて何を企んでおる。;まさか見世物にする気ではあるまいな。", kFaceCaddow},
    {"Dravonne;そのまさか！ 皆さんこそ今夜の主役です！", kFaceDravonne},
    {"Dravonne;わたくし、司会のDravonneと申します。", kFaceDravonne},
    {"Dravonne;これより皆さんには、七つのステージを;撃って撃って撃ちまくっていただきます！", kFaceDravonne},
    {"Dravonne;会場の皆さま、拍手をどうぞー！", kFaceDravonne},
    {"Ilvane;……観客など、どこにもいないが。", kFaceIlvane},
    {"Dravonne;細かいことはお気になさらず！ ではルール説明！", kFaceDravonne},
    {"Dravonne;各ステージの奥にはゴールが置いてあります。;これを撃ち抜けばステージクリアです！",
     kFaceDravonne},
    {"Dravonne;ただし制限時間は、ひとつのステージにつき3分。;時間切れになったら、その場で番組終了です。",
     kFaceDravonne},
    {"Tessaly;番組終了って……どうなっちゃうの？", kFaceTessaly},
    {"Dravonne;それは、なってからのお楽しみ！;ステージには三人一組で挑んでいただきます。", kFaceDravonne},
    {"Dravonne;先頭のひとりが倒れたら、次の人が前に出ます。;Aキーで先頭を交代することもできますよ。;"
     "三人とも倒れたら、残った人で組み直しです！",
     kFaceDravonne},
    {"Fenlow;全員倒れたら？ まさか、それも「お楽しみ」？", kFaceFenlow},
    {"Dravonne;ご名答！ 話が早くて助かります！", kFaceDravonne},
    {"Dravonne;Zで通常ショット、Cで必殺ショット！;必殺ショットはゲージが続く限り撃ち放題です。",
     kFaceDravonne},
    {"Pimbrel;撃ち放題！ なんかワクワクしてきた！", kFacePimbrel},
    {"Fenlow;おいおい、乗せられてるぞ。;こういう番組はたいてい、裏があるんだ。", kFaceFenlow},
    {"Dravonne;裏なんてとんでもない！ あるのは賞品だけです！", kFaceDravonne},
    {"Dravonne;最後まで勝ち抜いたチームには、なんと！;山の上の神社で、願いをひとつ叶えてもらえます！",
     kFaceDravonne},
    {"Dravonne;どんな願いでも、です！", kFaceDravonne},
    {"Tessaly;どんな願いでも……！ よーし、やってやる！", kFaceTessaly},
    {"Brumwen;願いか。腹いっぱいパンが食べたいな。", kFaceBrumwen},
    {"Dravonne;素朴！ 実に素朴な願い！ 大変結構です！", kFaceDravonne},
    {"Velisse;わたしは、一年中お昼寝していたいです。", kFaceVelisse},
    {"Ortansa;わたくしは世界一の宝石を所望いたしますわ。", kFaceOrtansa},
    {"Caddow;ふん、願いなど若い者にくれてやる。;わしはこの司会者の化けの皮をはがしてやる。", kFaceCaddow},
    {"Dravonne;おお怖い！ では怖くなる前に始めましょう！", kFaceDravonne},
    {"Dravonne;Xで狙いを固定、SPACEで一時停止。;困ったときは、とにかく撃つことです！;準備はよろしいですか？",
     kFaceDravonne},
    {"Pimbrel;いつでもいいよー！", kFacePimbrel},
    {"Fenlow;……仕方ない、付き合ってやるか。", kFaceFenlow},
    {"Ortansa;わたくしの足を引っ張らないでくださいまし。", kFaceOrtansa},
    {"Dravonne;それでは参りましょう！ 第1ステージ！", kFaceDravonne},
    {"Dravonne;クイルマーチ射撃ショー、;スリー、ツー、ワン……;スタートです！", kFaceDravonne},
};

// PlayTimeOverScene picks this variant when NextRandomNumber gives an even number and variant B on
// an odd one, shows it over the backdrop, and follows it with the two game-over lines.
const ScriptEntry kTimeOverScriptA[kTimeOverLinesA] = {
    {"Dravonne;ピピーッ！ そこまで！;3分経過、タイムオーバーです！", kFaceDravonne},
    {"Ortansa;お待ちなさい！ まだ本気を出していませんわ！", kFaceOrtansa},
    {kTimeOverRuling, kFaceDravonne},
    {kTimeOverFarewell, kFaceDravonne},
    {"Velisse;あれ？ もう終わりですか？;じゃあ、お昼寝の続きをしてきますね……。", kFaceOrtansa},
};

// Its count, kTimeOverLinesB, differs from variant A's, so each variant is passed with its own
// count.
const ScriptEntry kTimeOverScriptB[kTimeOverLinesB] = {
    {"Dravonne;おーっと、ここで時間切れの鐘が鳴りました！", kFaceDravonne},
    {"Dravonne;おや、Tessalyさん、その悔しそうなお顔！", kFaceTessaly},
    {"Pimbrel;やだやだ！ 賞品もらうまで帰らないもん！", kFacePimbrel},
    {kTimeOverRuling, kFaceDravonne},
    {kTimeOverFarewell, kFaceDravonne},
    {"Fenlow;ほらな、やっぱり裏があった。;……で、番組終了ってのは結局なんなんだ？", kFaceFenlow},
};

// Shown after either variant and followed by kGameOverMessage, after which PlayTimeOverScene sends
// the game to the title scene.
const char kGameOverPause[] = "…………";
const char kGameOverMessage[] = "ゲームオーバーです";

// Played by PlayEndingAndStaffRoll, after RunStageAlwaysSteps chooses kSceneEnding once the clear
// counter runs out on kLastStage. The same kOfferingBoxLine array is entered five times.
const ScriptEntry kEndingScript[kEndingLines] = {
    {"Sabeline;ようこそお参りくださいました。", kFaceSabeline},
    {"Sabeline;わたくし、この神社の巫女、Sabelineと申します。;七つのステージを越えてここまで来られたのは、;"
     "あなた方が初めてです。",
     kFaceSabeline},
    {"Fenlow;で、願いを叶えてくれるってのは本当なんだろうな？", kFaceFenlow},
    {"Pimbrel;賞品！ 賞品ちょうだい！", kFacePimbrel},
    {"Sabeline;願い、でございますか。;……そのお話は、どなたから？", kFaceSabeline},
    {"Ortansa;司会のDravonneとかいう方ですわ。;どんな願いでも叶うと、確かにおっしゃいました。", kFaceOrtansa},
    {kOfferingBoxLine, kFaceSabeline},
    {"Sabeline;まずは、お参りの作法からご説明いたしますね。", kFaceSabeline},
    {"Sabeline;二礼二拍手一礼、そしてお賽銭です。", kFaceSabeline},
    {"Sabeline;願いが叶うかどうかは、神様のお心しだい。;わたくしには、お約束できかねます。", kFaceSabeline},
    {kOfferingBoxLine, kFaceSabeline},
    {"Sabeline;実はあの司会の方、毎年こうして;挑戦者の方々を連れていらっしゃるのです。;"
     "神社の宣伝になるからと、おっしゃって。",
     kFaceSabeline},
    {kOfferingBoxLine, kFaceSabeline},
    {"Tessaly;じゃあ、わたしたちの苦労っていったい……。", kFaceTessaly},
    {"Fenlow;だから言っただろ、裏があるって。;……まあ、ちょっとは楽しかったけどな。", kFaceFenlow},
    {kOfferingBoxLine, kFaceSabeline},
    {"Sabeline;それでも、ここまでたどり着いたあなた方に;神様はきっと、微笑んでくださいます。;"
     "よろしければ、もう一度お参りを。",
     kFaceSabeline},
    {kOfferingBoxLine, kFaceSabeline},
    {"…………", kFaceSabeline},
    {"Dravonne;はーい！ 感動のフィナーレ、いかがでしたか！", kFaceDravonne},
    {"Ketterly;現場のKetterlyです！ 神社の境内から中継中！;挑戦者たちは、どこか複雑な表情です！",
     kFaceKetterly},
    {"Dravonne;ご声援ありがとうございました！;このショーはまだまだ終わりません！;"
     "次のシーズンで、またお会いしましょう！",
     kFaceDravonne},
    {"Ketterly;えっ、次のシーズンあるんですか！？", kFaceKetterly},
};

// Shown with no face after the ending script; CurrentScene is set to the title right after it,
// before the staff roll pages run.
const char kToBeContinued[] = "ＴＯ　ＢＥ　ＣＯＮＴＩＮＵＥＤ？";

// Each page is one dialogue line, shown in array order by the range-for in PlayEndingAndStaffRoll;
// a ';;' leaves an empty piece between a heading and the names.
const char* const kStaffRoll[kStaffRollPages] = {
    "★スタッフ★",
    "■プログラム;;Pellow",
    "■グラフィック;;Pellow",
    "■音楽・効果音素材;;HOLLOWBELL;ザ・ヴェルトンズ",
    "■スペシャルサンクス;;Falcottのメンバー;AND YOU",
};

const char kClosingMessageNormal[] = "LET'S GO TO NEXT LEVEL!!";
const char kClosingMessageHardest[] = "YOU ARE SUPER PLAYER!!";

// The id alone selects an entry, with no check of the current stage. ShowCommentary treats two ids
// specially: 1 stays at the head of the queue, and 101 adds kSponsorGift to the player's money
// once per showing.
const CommentEntry kCommentTable[kCommentEntries] = {
    {1, kCommentStart, kFaceDravonne},
    {2, "おっと、ここは慎重に進みたいところ！", kFaceDravonne},
    {3, kCommentStart, kFaceDravonne},
    {4, "こちら実況席のKetterlyです！;会場は早くも熱気に包まれています！", kFaceKetterly},
    {5, kCommentTimeLimit, kFaceStaff},
    {11, "見事な狙い撃ちです！", kFaceKetterly},
    {12, "おおっと、敵がどんどん湧いてきます！;発生源を叩かないとキリがありません！", kFaceKetterly},
    {13, "ほう、なかなかいい動きをするね。", kFaceGuest},
    {14, "ここは先頭を交代するのも手だね。;体力の残っている者に任せるといい。", kFaceGuest},
    {15, "必殺ゲージが満タンになりました。", kFaceStaff},
    {16, "残り時間、1分を切りました。", kFaceStaff},
    {21, kCommentTimeLimit, kFaceGuest},
    {101, "スポンサー様より、ご祝儀が届きました！;所持金が1000増えます！", kFaceSponsor},

    {201, "第2ステージ、開始します。", kFaceStaff},
    {202, "この先に敵の発生装置があります。;破壊すると周りの敵も消えます。", kFaceStaff},
    {203, "スイッチを撃つと、障壁が開きます。", kFaceStaff},
    {204, "ゴールはこの先です。", kFaceStaff},
    {205, "アイテムが落ちています。;拾うと良いことがあるかもしれません。", kFaceStaff},
    {206, "……遠くで、誰かが戦っている気配がします。", kFaceSabeline},
    {207, "神様、どうか皆さんをお守りください。;……お賽銭の分だけでも。", kFaceSabeline},
    {208, "今日は参拝客が少ないですね。", kFaceSabeline},
    {209, "いいですねえ！ 画面映えしますよ！", kFaceDravonne},
    {210, "視聴率がぐんぐん上がっております！;この調子でどんどん撃ってください！", kFaceDravonne},
    {211, "敵の弾をよく見て、すき間を抜けるんだ。", kFaceGuest},
    {212, "無駄撃ちは禁物だよ。", kFaceGuest},
    {213, "挑戦者チーム、第2ステージに突入！;果たしてゴールにたどり着けるのか！", kFaceKetterly},
    {214, "いま、ものすごい爆発が起きました！", kFaceKetterly},
    {215, "カメラさん、こっちです、こっち！", kFaceKetterly},

    {301, "第3ステージ、開始します。", kFaceStaff},
    {302, "この区域は障壁で仕切られています。;スイッチを探してください。", kFaceStaff},
    {303, "警備の敵が配置されています。", kFaceStaff},
    {304, "おみくじを引いたら、大吉でした。", kFaceSabeline},
    {305, "あら、こんなところにまで弾が……。;境内の掃除が大変になりますね。", kFaceSabeline},
    {306, "お茶が入りましたよ。……誰もいませんけれど。", kFaceSabeline},
    {307, "さあさあ、折り返し地点が見えてきました！", kFaceDravonne},
    {308, "三人の連携が鍵になるね。;先頭ばかりに無理をさせないように。", kFaceGuest},
    {309, "現場は砂ぼこりで前が見えません！", kFaceKetterly},

    {401, "第4ステージ、開始します。", kFaceStaff},
    {402, "発生装置の数が増えています。;早めの破壊をおすすめします。", kFaceStaff},
    {403, "足元にご注意ください。", kFaceStaff},
    {404, "この山には、古い言い伝えがあるのです。;……また今度、お話ししますね。", kFaceSabeline},
    {405, "風が強くなってきました。", kFaceSabeline},
    {406, "ここで番組からのお知らせです！;……特にありません！ 続けてどうぞ！", kFaceDravonne},
    {407, "手に汗握る展開です！", kFaceDravonne},
    {408, "ここまで来たなら、実力は本物だ。;あとは時間との勝負だね。", kFaceGuest},
    {409, "挑戦者、まだまだ元気です！", kFaceKetterly},

    {501, "第5ステージ、開始します。", kFaceStaff},
    {502, "この先、敵の攻撃が激しくなります。", kFaceStaff},
    {503, "迷路のような区域です。;行き止まりにお気をつけください。", kFaceStaff},
    {504, "残り時間が少なくなっています。", kFaceStaff},
    {505, "……なんだか、鐘の音が聞こえたような。", kFaceSabeline},
    {506, "皆さん、お怪我はありませんか。;お守りなら、社務所で授与しております。", kFaceSabeline},
    {507, "境内では、お静かに願います。", kFaceSabeline},
    {508, "おおっと、これは大ピンチか！？;いや、まだまだいける！ 信じています！", kFaceDravonne},
    {509, "スポンサー様も大喜びです！", kFaceDravonne},
    {510, "焦ると狙いがぶれる。落ち着いて。", kFaceGuest},
    {511, "ゲージを使い切る前に引くのも大事だ。;必殺技は、ここぞという時に撃つものさ。", kFaceGuest},
    {512, "速報です！ 挑戦者チーム、第5ステージも快進撃！;このまま一気に駆け抜けるのか！", kFaceKetterly},
    {513, "ここで一度、スタジオにお返しします！", kFaceKetterly},

    {601, "第6ステージ、開始します。", kFaceStaff},
    {602, "障壁が何重にも張られています。;スイッチの位置を確かめてください。", kFaceStaff},
    {603, "いよいよ、こちらに近づいてきましたね。;お迎えの準備をしなくては。", kFaceSabeline},
    {604, "ほうきはどこに置いたかしら。", kFaceSabeline},
    {605, "クライマックスは目前！;チャンネルはそのままで！", kFaceDravonne},
    {606, "山道の向こうに、神社の鳥居が見えてきました！", kFaceKetterly},

    {701, "最終ステージ、開始します。", kFaceStaff},
    {702, "この先が最後のゴールです。;皆さま、ご武運を。", kFaceStaff},
    {703, "ようやく、いらっしゃいますね。", kFaceSabeline},
    {704, "神様、今年もあの司会の方が;にぎやかなお客様を連れてまいりました。", kFaceSabeline},
    {705, "お賽銭箱を、磨いておきましょう。", kFaceSabeline},
    {706, "……ふふ。楽しみです。", kFaceSabeline},
    {707, "泣いても笑っても、これが最後！;最高のフィナーレを見せてください！", kFaceDravonne},
    {708, "さあ、ゴールはもう目の前です！", kFaceDravonne},
    {709, "最終ステージ、いよいよ大詰め！;現場の緊張感が伝わってきます！", kFaceKetterly},
    {710, "あっ、いま神社の方から鐘の音が！", kFaceKetterly},
};

// A linear scan in table order that returns the first match; every id in the table is distinct, so
// the order never changes the result. For id 101 the scan stops at the thirteenth entry. For an id
// such as 999 it reads all 75 entries and returns null, and ShowCommentary then draws nothing and
// leaves that id at the head of the queue.
const CommentEntry* FindCommentEntry(int id) {
    for (const CommentEntry& entry : kCommentTable)
        if (entry.id == id) return &entry;
    return nullptr;
}
