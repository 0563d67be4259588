#include "game/story_text.h"

namespace {

// Face icons of the speakers.
constexpr int kStaffFace = 101;
constexpr int kSabeline = 111;
constexpr int kDravonne = 121;
constexpr int kGuestFace = 131;
constexpr int kKetterly = 141;
constexpr int kTessaly = 151;
constexpr int kBrumwen = 161;
constexpr int kFenlow = 171;
constexpr int kOrtansa = 181;
constexpr int kVelisse = 191;
constexpr int kCaddow = 201;
constexpr int kPimbrel = 211;
constexpr int kIlvane = 221;
// The sponsor's gift names an image number that holds no picture, so it shows no face.
constexpr int kSponsorFace = 100;

// Lines both time-over variants share.
const char kTimeOverRuling[] = "Dravonne;残念ながら、皆さんの挑戦はここまで。;番組のルールは絶対なのです。";
const char kTimeOverFarewell[] = "Dravonne;それでは皆さん、また次回お会いしましょう！";

// The shrine maiden's answer to every question about the prize.
const char kOfferingBoxLine[] = "Sabeline;お賽銭箱は、あちらでございます。";

const char kCommentStart[] = "さあ、いよいよスタートです！";
const char kCommentTimeLimit[] = "制限時間にご注意ください。";

} // namespace

const ScriptEntry kOpeningScript[kOpeningLines] = {
    {"Dravonne;さあ始まりました！ クイルマーチ射撃ショー！", kDravonne},
    {"Tessaly;招待状が来たから来てみたけど……何ここ？", kTessaly},
    {"Brumwen;ずいぶん派手な舞台だな。ライトがまぶしい。", kBrumwen},
    {"Fenlow;タダで豪華ディナーって話じゃなかったっけ？", kFenlow},
    {"Ortansa;わたくしを待たせるなんて、いい度胸ですわね。", kOrtansa},
    {"Velisse;ふわぁ……お昼寝してたら、ここにいました。", kVelisse},
    {"Caddow;やれやれ、年寄りを夜中に呼び出しおって。", kCaddow},
    {"Pimbrel;ねえねえ、賞品は？ 賞品はどこにあるの？", kPimbrel},
    {"Ilvane;……用件を聞こう。手短にな。", kIlvane},
    {"Caddow;おい司会者、わしらを集めて何を企んでおる。;まさか見世物にする気ではあるまいな。", kCaddow},
    {"Dravonne;そのまさか！ 皆さんこそ今夜の主役です！", kDravonne},
    {"Dravonne;わたくし、司会のDravonneと申します。", kDravonne},
    {"Dravonne;これより皆さんには、七つのステージを;撃って撃って撃ちまくっていただきます！", kDravonne},
    {"Dravonne;会場の皆さま、拍手をどうぞー！", kDravonne},
    {"Ilvane;……観客など、どこにもいないが。", kIlvane},
    {"Dravonne;細かいことはお気になさらず！ ではルール説明！", kDravonne},
    {"Dravonne;各ステージの奥にはゴールが置いてあります。;これを撃ち抜けばステージクリアです！", kDravonne},
    {"Dravonne;ただし制限時間は、ひとつのステージにつき3分。;時間切れになったら、その場で番組終了です。",
     kDravonne},
    {"Tessaly;番組終了って……どうなっちゃうの？", kTessaly},
    {"Dravonne;それは、なってからのお楽しみ！;ステージには三人一組で挑んでいただきます。", kDravonne},
    {"Dravonne;先頭のひとりが倒れたら、次の人が前に出ます。;Aキーで先頭を交代することもできますよ。;"
     "三人とも倒れたら、残った人で組み直しです！",
     kDravonne},
    {"Fenlow;全員倒れたら？ まさか、それも「お楽しみ」？", kFenlow},
    {"Dravonne;ご名答！ 話が早くて助かります！", kDravonne},
    {"Dravonne;Zで通常ショット、Cで必殺ショット！;必殺ショットはゲージが続く限り撃ち放題です。", kDravonne},
    {"Pimbrel;撃ち放題！ なんかワクワクしてきた！", kPimbrel},
    {"Fenlow;おいおい、乗せられてるぞ。;こういう番組はたいてい、裏があるんだ。", kFenlow},
    {"Dravonne;裏なんてとんでもない！ あるのは賞品だけです！", kDravonne},
    {"Dravonne;最後まで勝ち抜いたチームには、なんと！;山の上の神社で、願いをひとつ叶えてもらえます！",
     kDravonne},
    {"Dravonne;どんな願いでも、です！", kDravonne},
    {"Tessaly;どんな願いでも……！ よーし、やってやる！", kTessaly},
    {"Brumwen;願いか。腹いっぱいパンが食べたいな。", kBrumwen},
    {"Dravonne;素朴！ 実に素朴な願い！ 大変結構です！", kDravonne},
    {"Velisse;わたしは、一年中お昼寝していたいです。", kVelisse},
    {"Ortansa;わたくしは世界一の宝石を所望いたしますわ。", kOrtansa},
    {"Caddow;ふん、願いなど若い者にくれてやる。;わしはこの司会者の化けの皮をはがしてやる。", kCaddow},
    {"Dravonne;おお怖い！ では怖くなる前に始めましょう！", kDravonne},
    {"Dravonne;Xで狙いを固定、SPACEで一時停止。;困ったときは、とにかく撃つことです！;準備はよろしいですか？",
     kDravonne},
    {"Pimbrel;いつでもいいよー！", kPimbrel},
    {"Fenlow;……仕方ない、付き合ってやるか。", kFenlow},
    {"Ortansa;わたくしの足を引っ張らないでくださいまし。", kOrtansa},
    {"Dravonne;それでは参りましょう！ 第1ステージ！", kDravonne},
    {"Dravonne;クイルマーチ射撃ショー、;スリー、ツー、ワン……;スタートです！", kDravonne},
};

const ScriptEntry kTimeOverScriptA[kTimeOverLinesA] = {
    {"Dravonne;ピピーッ！ そこまで！;3分経過、タイムオーバーです！", kDravonne},
    {"Ortansa;お待ちなさい！ まだ本気を出していませんわ！", kOrtansa},
    {kTimeOverRuling, kDravonne},
    {kTimeOverFarewell, kDravonne},
    {"Velisse;あれ？ もう終わりですか？;じゃあ、お昼寝の続きをしてきますね……。", kOrtansa},
};

const ScriptEntry kTimeOverScriptB[kTimeOverLinesB] = {
    {"Dravonne;おーっと、ここで時間切れの鐘が鳴りました！", kDravonne},
    {"Dravonne;おや、Tessalyさん、その悔しそうなお顔！", kTessaly},
    {"Pimbrel;やだやだ！ 賞品もらうまで帰らないもん！", kPimbrel},
    {kTimeOverRuling, kDravonne},
    {kTimeOverFarewell, kDravonne},
    {"Fenlow;ほらな、やっぱり裏があった。;……で、番組終了ってのは結局なんなんだ？", kFenlow},
};

const char kGameOverPause[] = "…………";
const char kGameOverMessage[] = "ゲームオーバーです";

const ScriptEntry kEndingScript[kEndingLines] = {
    {"Sabeline;ようこそお参りくださいました。", kSabeline},
    {"Sabeline;わたくし、この神社の巫女、Sabelineと申します。;七つのステージを越えてここまで来られたのは、;"
     "あなた方が初めてです。",
     kSabeline},
    {"Fenlow;で、願いを叶えてくれるってのは本当なんだろうな？", kFenlow},
    {"Pimbrel;賞品！ 賞品ちょうだい！", kPimbrel},
    {"Sabeline;願い、でございますか。;……そのお話は、どなたから？", kSabeline},
    {"Ortansa;司会のDravonneとかいう方ですわ。;どんな願いでも叶うと、確かにおっしゃいました。", kOrtansa},
    {kOfferingBoxLine, kSabeline},
    {"Sabeline;まずは、お参りの作法からご説明いたしますね。", kSabeline},
    {"Sabeline;二礼二拍手一礼、そしてお賽銭です。", kSabeline},
    {"Sabeline;願いが叶うかどうかは、神様のお心しだい。;わたくしには、お約束できかねます。", kSabeline},
    {kOfferingBoxLine, kSabeline},
    {"Sabeline;実はあの司会の方、毎年こうして;挑戦者の方々を連れていらっしゃるのです。;"
     "神社の宣伝になるからと、おっしゃって。",
     kSabeline},
    {kOfferingBoxLine, kSabeline},
    {"Tessaly;じゃあ、わたしたちの苦労っていったい……。", kTessaly},
    {"Fenlow;だから言っただろ、裏があるって。;……まあ、ちょっとは楽しかったけどな。", kFenlow},
    {kOfferingBoxLine, kSabeline},
    {"Sabeline;それでも、ここまでたどり着いたあなた方に;神様はきっと、微笑んでくださいます。;"
     "よろしければ、もう一度お参りを。",
     kSabeline},
    {kOfferingBoxLine, kSabeline},
    {"…………", kSabeline},
    {"Dravonne;はーい！ 感動のフィナーレ、いかがでしたか！", kDravonne},
    {"Ketterly;現場のKetterlyです！ 神社の境内から中継中！;挑戦者たちは、どこか複雑な表情です！", kKetterly},
    {"Dravonne;ご声援ありがとうございました！;このショーはまだまだ終わりません！;"
     "次のシーズンで、またお会いしましょう！",
     kDravonne},
    {"Ketterly;えっ、次のシーズンあるんですか！？", kKetterly},
};

const char kToBeContinued[] = "ＴＯ　ＢＥ　ＣＯＮＴＩＮＵＥＤ？";

const char* const kStaffRoll[kStaffRollPages] = {
    "★スタッフ★",
    "■プログラム;;Pellow",
    "■グラフィック;;Pellow",
    "■音楽・効果音素材;;HOLLOWBELL;ザ・ヴェルトンズ",
    "■スペシャルサンクス;;Falcottのメンバー;AND YOU",
};

const char kClosingMessageNormal[] = "LET'S GO TO NEXT LEVEL!!";
const char kClosingMessageHardest[] = "YOU ARE SUPER PLAYER!!";

const CommentEntry kCommentTable[kCommentEntries] = {
    {1, kCommentStart, kDravonne},
    {2, "おっと、ここは慎重に進みたいところ！", kDravonne},
    {3, kCommentStart, kDravonne},
    {4, "こちら実況席のKetterlyです！;会場は早くも熱気に包まれています！", kKetterly},
    {5, kCommentTimeLimit, kStaffFace},
    {11, "見事な狙い撃ちです！", kKetterly},
    {12, "おおっと、敵がどんどん湧いてきます！;発生源を叩かないとキリがありません！", kKetterly},
    {13, "ほう、なかなかいい動きをするね。", kGuestFace},
    {14, "ここは先頭を交代するのも手だね。;体力の残っている者に任せるといい。", kGuestFace},
    {15, "必殺ゲージが満タンになりました。", kStaffFace},
    {16, "残り時間、1分を切りました。", kStaffFace},
    {21, kCommentTimeLimit, kGuestFace},
    {101, "スポンサー様より、ご祝儀が届きました！;所持金が1000増えます！", kSponsorFace},

    {201, "第2ステージ、開始します。", kStaffFace},
    {202, "この先に敵の発生装置があります。;破壊すると周りの敵も消えます。", kStaffFace},
    {203, "スイッチを撃つと、障壁が開きます。", kStaffFace},
    {204, "ゴールはこの先です。", kStaffFace},
    {205, "アイテムが落ちています。;拾うと良いことがあるかもしれません。", kStaffFace},
    {206, "……遠くで、誰かが戦っている気配がします。", kSabeline},
    {207, "神様、どうか皆さんをお守りください。;……お賽銭の分だけでも。", kSabeline},
    {208, "今日は参拝客が少ないですね。", kSabeline},
    {209, "いいですねえ！ 画面映えしますよ！", kDravonne},
    {210, "視聴率がぐんぐん上がっております！;この調子でどんどん撃ってください！", kDravonne},
    {211, "敵の弾をよく見て、すき間を抜けるんだ。", kGuestFace},
    {212, "無駄撃ちは禁物だよ。", kGuestFace},
    {213, "挑戦者チーム、第2ステージに突入！;果たしてゴールにたどり着けるのか！", kKetterly},
    {214, "いま、ものすごい爆発が起きました！", kKetterly},
    {215, "カメラさん、こっちです、こっち！", kKetterly},

    {301, "第3ステージ、開始します。", kStaffFace},
    {302, "この区域は障壁で仕切られています。;スイッチを探してください。", kStaffFace},
    {303, "警備の敵が配置されています。", kStaffFace},
    {304, "おみくじを引いたら、大吉でした。", kSabeline},
    {305, "あら、こんなところにまで弾が……。;境内の掃除が大変になりますね。", kSabeline},
    {306, "お茶が入りましたよ。……誰もいませんけれど。", kSabeline},
    {307, "さあさあ、折り返し地点が見えてきました！", kDravonne},
    {308, "三人の連携が鍵になるね。;先頭ばかりに無理をさせないように。", kGuestFace},
    {309, "現場は砂ぼこりで前が見えません！", kKetterly},

    {401, "第4ステージ、開始します。", kStaffFace},
    {402, "発生装置の数が増えています。;早めの破壊をおすすめします。", kStaffFace},
    {403, "足元にご注意ください。", kStaffFace},
    {404, "この山には、古い言い伝えがあるのです。;……また今度、お話ししますね。", kSabeline},
    {405, "風が強くなってきました。", kSabeline},
    {406, "ここで番組からのお知らせです！;……特にありません！ 続けてどうぞ！", kDravonne},
    {407, "手に汗握る展開です！", kDravonne},
    {408, "ここまで来たなら、実力は本物だ。;あとは時間との勝負だね。", kGuestFace},
    {409, "挑戦者、まだまだ元気です！", kKetterly},

    {501, "第5ステージ、開始します。", kStaffFace},
    {502, "この先、敵の攻撃が激しくなります。", kStaffFace},
    {503, "迷路のような区域です。;行き止まりにお気をつけください。", kStaffFace},
    {504, "残り時間が少なくなっています。", kStaffFace},
    {505, "……なんだか、鐘の音が聞こえたような。", kSabeline},
    {506, "皆さん、お怪我はありませんか。;お守りなら、社務所で授与しております。", kSabeline},
    {507, "境内では、お静かに願います。", kSabeline},
    {508, "おおっと、これは大ピンチか！？;いや、まだまだいける！ 信じています！", kDravonne},
    {509, "スポンサー様も大喜びです！", kDravonne},
    {510, "焦ると狙いがぶれる。落ち着いて。", kGuestFace},
    {511, "ゲージを使い切る前に引くのも大事だ。;必殺技は、ここぞという時に撃つものさ。", kGuestFace},
    {512, "速報です！ 挑戦者チーム、第5ステージも快進撃！;このまま一気に駆け抜けるのか！", kKetterly},
    {513, "ここで一度、スタジオにお返しします！", kKetterly},

    {601, "第6ステージ、開始します。", kStaffFace},
    {602, "障壁が何重にも張られています。;スイッチの位置を確かめてください。", kStaffFace},
    {603, "いよいよ、こちらに近づいてきましたね。;お迎えの準備をしなくては。", kSabeline},
    {604, "ほうきはどこに置いたかしら。", kSabeline},
    {605, "クライマックスは目前！;チャンネルはそのままで！", kDravonne},
    {606, "山道の向こうに、神社の鳥居が見えてきました！", kKetterly},

    {701, "最終ステージ、開始します。", kStaffFace},
    {702, "この先が最後のゴールです。;皆さま、ご武運を。", kStaffFace},
    {703, "ようやく、いらっしゃいますね。", kSabeline},
    {704, "神様、今年もあの司会の方が;にぎやかなお客様を連れてまいりました。", kSabeline},
    {705, "お賽銭箱を、磨いておきましょう。", kSabeline},
    {706, "……ふふ。楽しみです。", kSabeline},
    {707, "泣いても笑っても、これが最後！;最高のフィナーレを見せてください！", kDravonne},
    {708, "さあ、ゴールはもう目の前です！", kDravonne},
    {709, "最終ステージ、いよいよ大詰め！;現場の緊張感が伝わってきます！", kKetterly},
    {710, "あっ、いま神社の方から鐘の音が！", kKetterly},
};

const CommentEntry* FindCommentEntry(int id) {
    for (const CommentEntry& entry : kCommentTable)
        if (entry.id == id) return &entry;
    return nullptr;
}
