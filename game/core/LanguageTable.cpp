/*
 * Holds the player-facing texts as one row per message with twelve translations side by side, and
 * turns them into a map keyed by id. The rows are plain constants; the first call to list() walks
 * them once, builds one Class_LanguageTable from each and keeps the finished map for later calls.
 * Values are matched to columns purely by position, both inside each row and when a row is handed
 * on, so the column order has to agree in the struct, the rows and the initializer in list(). A
 * new message needs an unused id and a text for each of the twelve columns.
 */
#include "game/core/LanguageTable.h"

namespace glintora {
namespace {

// Columns in the row's declaration order.
struct Row {
    // Becomes the map key. The ids are whole numbers, which a double holds exactly, so looking one
    // up by equality works. They are not positions: they run from 1 to 52 and then jump to 266 and
    // 333, so 53 finds nothing. Ids 11 and 20 carry the same texts but remain separate entries,
    // and changing one leaves the other as it was.
    double id;
    // The columns from here on do not follow the numbering of Language. There EN is 1 and TW is 2,
    // while here TW comes before EN, so a language index cannot serve as a column offset; the
    // column has to be picked by name.
    const char* CN;
    // Not a character-by-character conversion of CN: message 34 is "提交" there and "送出" here, and
    // message 19 is worded differently as well. A change to the simplified text therefore needs
    // its own traditional wording.
    const char* TW;
    // LanguageForLocale answers EN for a tag it does not know, "fr-FR" for example, so this column
    // also has to serve players whose own language was not matched. Message 50 has the letters XX
    // where the count belongs, and all twelve columns keep them unchanged; a translation has to
    // preserve them exactly.
    const char* EN;
    // Accented letters take several bytes each in UTF-8, so the byte length of a text is not its
    // letter count. "Dễ" in message 51 is two letters but four bytes when the accented letter is
    // precomposed.
    const char* VN;
    // Fifth text column here, although Language::RU is 12. Russian nouns change with the number
    // before them: message 14 says "2 подсказки", a form that would be wrong for 5. Message 50
    // avoids this by putting XX after a colon, so the noun stays the same for any count.
    const char* RU;
    // One Spanish text serves every region: the 23 Spanish tags in LanguageForLocale, from "es-ES"
    // to "es-419", all lead to the same language. Wording has to suit Spain and Latin America
    // alike.
    const char* ES;
    // The price in message 14 is written into the sentence, here as "2개" and with a 2 in each of
    // the other columns too. A different price means editing all twelve texts of that row.
    const char* KR;
    // The Indonesian text, which differs from the key field id only in letter case. Mixing the two
    // up in the initializer is unlikely to go unnoticed, as one is a number and the other a string
    // pointer.
    const char* ID;
    // German often needs more room than English: message 6 is "EINSTELLUNGEN" with 13 letters
    // against "SETTINGS" with 8. It is a useful column for checking whether a label still fits.
    const char* DE;
    // Thai writes words without spaces between them, and a space marks a pause between phrases.
    // Message 35 contains no space at all, so wrapping that breaks only at spaces would keep it on
    // one line.
    const char* TH;
    // Some texts equal a Chinese column, such as "設定" in message 6, which is also the TW text.
    // Equal strings here do not mean that a translation was forgotten.
    const char* JP;
    // Last in the row, so it reveals a missing text: an initializer with too few values still
    // compiles, the texts after the gap move one column to the left, and this pointer is left
    // null. French also puts a space before "!" and "?", as in "Félicitations !", which belongs to
    // the text.
    const char* FR;
};

// clang-format off
const Row kRows[] = {
    {1, "移除广告", "移除廣告", "Remove ads", "Xóa quảng cáo", "Убрать рекламу", "Quitar anuncios",
        "광고 제거", "Hapus iklan", "Werbung entfernen", "ลบโฆษณา", "広告を削除", "Supprimer les pubs"},
    {2, "超级优惠", "超級優惠", "Super discount", "Siêu ưu đãi", "Суперскидка", "Súper descuento",
        "초특가 할인", "Diskon super", "Super-Rabatt", "ส่วนลดสุดพิเศษ", "超お得セール", "Super promo"},
    {3, "最佳选择", "最佳選擇", "The best choice", "Lựa chọn tốt nhất", "Лучший выбор", "La mejor opción",
        "최고의 선택", "Pilihan terbaik", "Die beste Wahl", "ตัวเลือกที่ดีที่สุด", "ベストチョイス", "Le meilleur choix"},
    {4, "Glintora", "Glintora", "Glintora", "Glintora", "Glintora", "Glintora",
        "Glintora", "Glintora", "Glintora", "Glintora", "Glintora", "Glintora"},
    {5, "开始游戏", "開始遊戲", "Start Playing", "Bắt đầu chơi", "Начать игру", "Empezar a jugar",
        "게임 시작", "Mulai bermain", "Spiel starten", "เริ่มเล่น", "ゲームスタート", "Commencer à jouer"},
    {6, "设置", "設定", "SETTINGS", "CÀI ĐẶT", "НАСТРОЙКИ", "AJUSTES",
        "설정", "PENGATURAN", "EINSTELLUNGEN", "การตั้งค่า", "設定", "PARAMÈTRES"},
    {7, "关卡", "關卡", "Level", "Màn chơi", "Уровень", "Nivel",
        "레벨", "Level", "Level", "ด่าน", "ステージ", "Niveau"},
    {8, "你失败了", "你失敗了", "Fail", "Bạn đã thua", "Вы проиграли", "Has perdido",
        "실패했어요", "Kamu gagal", "Verloren", "คุณแพ้แล้ว", "失敗しました", "Perdu"},
    {9, "恭喜通关", "恭喜過關", "Congratulations!", "Chúc mừng!", "Поздравляем!", "¡Enhorabuena!",
        "축하합니다!", "Selamat!", "Glückwunsch!", "ยินดีด้วย!", "おめでとう！", "Félicitations !"},
    {10, "返回", "返回", "return", "Quay lại", "Назад", "Volver",
         "돌아가기", "Kembali", "Zurück", "กลับ", "戻る", "Retour"},
    {11, "重试", "重試", "retry", "Thử lại", "Ещё раз", "Reintentar",
         "다시 하기", "Coba lagi", "Nochmal", "ลองอีกครั้ง", "リトライ", "Réessayer"},
    {12, "下一关", "下一關", "Next Level", "Màn tiếp theo", "Следующий уровень", "Siguiente nivel",
         "다음 레벨", "Level berikutnya", "Nächstes Level", "ด่านถัดไป", "次のステージ", "Niveau suivant"},
    {13, "跳过", "跳過", "Skip", "Bỏ qua", "Пропустить", "Saltar",
         "건너뛰기", "Lewati", "Überspringen", "ข้าม", "スキップ", "Passer"},
    {14, "跳过关卡需要2个提示，是否跳过？", "跳過關卡需要2個提示，是否跳過？",
         "It will cost 2 token to skip the level. Do you want to continue?",
         "Bỏ qua màn này sẽ tốn 2 gợi ý. Bạn có muốn tiếp tục không?",
         "Пропуск уровня стоит 2 подсказки. Продолжить?",
         "Saltar el nivel cuesta 2 pistas. ¿Quieres continuar?",
         "레벨을 건너뛰려면 힌트 2개가 필요합니다. 계속하시겠습니까?",
         "Melewati level ini membutuhkan 2 petunjuk. Lanjutkan?",
         "Das Überspringen des Levels kostet 2 Hinweise. Möchtest du fortfahren?",
         "การข้ามด่านต้องใช้คำใบ้ 2 อัน ต้องการดำเนินการต่อหรือไม่?",
         "ステージをスキップするにはヒントが2個必要です。続けますか？",
         "Passer le niveau coûte 2 indices. Voulez-vous continuer ?"},
    {15, "商店", "商店", "SHOP", "CỬA HÀNG", "МАГАЗИН", "TIENDA",
         "상점", "TOKO", "SHOP", "ร้านค้า", "ショップ", "BOUTIQUE"},
    {16, "购买成功", "購買成功", "Successful purchase", "Mua thành công", "Покупка совершена", "Compra realizada",
         "구매 완료", "Pembelian berhasil", "Kauf erfolgreich", "ซื้อสำเร็จ", "購入が完了しました", "Achat réussi"},
    {17, "没有广告", "沒有廣告", "No advertising", "Không quảng cáo", "Без рекламы", "Sin anuncios",
         "광고 없음", "Tanpa iklan", "Keine Werbung", "ไม่มีโฆษณา", "広告なし", "Sans publicité"},
    {18, "提示", "提示", "Hints", "Gợi ý", "Подсказки", "Pistas",
         "힌트", "Petunjuk", "Hinweise", "คำใบ้", "ヒント", "Indices"},
    {19, "网络链接异常，请链接网络！", "網路連線異常，請連接網路！",
         "The network link is abnormal. Please link to the network!",
         "Kết nối mạng bất thường. Vui lòng kết nối mạng!",
         "Проблема с подключением к сети. Подключитесь к интернету!",
         "Hay un problema con la conexión. ¡Conéctate a internet!",
         "네트워크 연결이 원활하지 않습니다. 네트워크에 연결해 주세요!",
         "Koneksi jaringan bermasalah. Silakan sambungkan ke jaringan!",
         "Die Netzwerkverbindung ist gestört. Bitte verbinde dich mit dem Internet!",
         "การเชื่อมต่อเครือข่ายผิดปกติ กรุณาเชื่อมต่ออินเทอร์เน็ต!",
         "ネットワーク接続に問題があります。ネットワークに接続してください！",
         "Problème de connexion réseau. Veuillez vous connecter à Internet !"},
    {20, "重试", "重試", "retry", "Thử lại", "Ещё раз", "Reintentar",
         "다시 하기", "Coba lagi", "Nochmal", "ลองอีกครั้ง", "リトライ", "Réessayer"},
    // The language names of the settings list, each written in its own language.
    {21, "简体中文", "簡體中文", "简体中文", "简体中文", "简体中文", "简体中文",
         "简体中文", "简体中文", "简体中文", "简体中文", "简体中文", "简体 中文"},
    {22, "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文",
         "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體中文", "繁體 中文"},
    {23, "English", "English", "English", "English", "English", "English",
         "English", "English", "English", "English", "English", "English"},
    {24, "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어", "한어"},
    {25, "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt",
         "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt", "Tiếng Việt"},
    {26, "русский", "русский", "русский", "русский", "Русский", "русский",
         "русский", "русский", "русский", "русский", "русский", "русский"},
    {27, "Español", "Español", "Español", "Español", "Español", "Español",
         "Español", "Español", "Español", "Español", "Español", "Espagnol"},
    {28, "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian",
         "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian",
         "Bahasa Indonesian", "Bahasa Indonesian", "Bahasa Indonesian", "bahasa indonésien"},
    {29, "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche",
         "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche", "Deutsche"},
    {30, "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย", "ไทย"},
    {31, "日本語", "日本語", "日本語", "日本語", "日本語", "日本語",
         "日本語", "日本語", "日本語", "日本語", "日本語", "日本語"},
    {32, "Français", "Français", "Français", "Français", "Français", "Français",
         "Français", "Français", "Français", "Français", "Français", "Français"},
    {33, "评论", "評論", "comment", "Bình luận", "Отзыв", "Comentario",
         "의견", "Komentar", "Kommentar", "ความคิดเห็น", "コメント", "Commentaire"},
    {34, "提交", "送出", "Submit", "Gửi", "Отправить", "Enviar",
         "제출", "Kirim", "Senden", "ส่ง", "送信", "Envoyer"},
    {35, "你愿意怎样评价这款游戏", "你會如何評價這款遊戲", "How would you rate this game",
         "Bạn đánh giá trò chơi này thế nào?", "Как вы оцените эту игру?", "¿Cómo valorarías este juego?",
         "이 게임을 어떻게 평가하시겠어요?", "Berapa nilai yang kamu berikan untuk game ini?",
         "Wie würdest du dieses Spiel bewerten?", "คุณให้คะแนนเกมนี้เท่าไร",
         "このゲームの評価を教えてください", "Quelle note donneriez-vous à ce jeu ?"},
    {36, "双指可缩放图片", "雙指可縮放圖片", "Two finger scalable picture",
         "Dùng hai ngón tay để phóng to, thu nhỏ ảnh", "Масштабируйте картинку двумя пальцами",
         "Usa dos dedos para ampliar o reducir la imagen", "두 손가락으로 그림을 확대하거나 축소할 수 있어요",
         "Gunakan dua jari untuk memperbesar atau memperkecil gambar", "Mit zwei Fingern kannst du das Bild zoomen",
         "ใช้สองนิ้วเพื่อซูมเข้าหรือออกจากภาพ", "2本の指で画像を拡大・縮小できます",
         "Zoomez sur l'image avec deux doigts"},
    {37, "在图中找到此物品", "在圖中找到此物品", "Find this item in the picture",
         "Tìm đồ vật này trong bức tranh", "Найдите этот предмет на картинке", "Encuentra este objeto en la imagen",
         "그림에서 이 물건을 찾으세요", "Temukan benda ini di dalam gambar", "Finde diesen Gegenstand im Bild",
         "หาสิ่งของนี้ในภาพ", "絵の中からこのアイテムを探そう", "Trouvez cet objet dans l'image"},
    {38, "恢复购买", "恢復購買", "restore", "Khôi phục giao dịch mua", "Восстановить покупки", "Restaurar compras",
         "구매 복원", "Pulihkan pembelian", "Käufe wiederherstellen", "กู้คืนการซื้อ", "購入を復元",
         "Restaurer les achats"},
    {39, "恢复成功", "恢復成功", "restore successful", "Khôi phục thành công", "Покупки восстановлены",
         "Compras restauradas", "복원 완료", "Berhasil dipulihkan", "Wiederherstellung erfolgreich",
         "กู้คืนสำเร็จ", "復元しました", "Achats restaurés"},
    {40, "没有购买", "沒有購買", "No purchase", "Không có giao dịch mua nào", "Покупок нет", "No hay compras",
         "구매 내역 없음", "Tidak ada pembelian", "Keine Käufe", "ไม่มีการซื้อ", "購入履歴がありません", "Aucun achat"},
    {41, "感谢支持", "感謝支持", "Thanks for your support", "Cảm ơn bạn đã ủng hộ", "Спасибо за поддержку",
         "Gracias por tu apoyo", "응원해 주셔서 감사합니다", "Terima kasih atas dukunganmu",
         "Danke für deine Unterstützung", "ขอบคุณสำหรับการสนับสนุน", "応援ありがとうございます",
         "Merci pour votre soutien"},
    {42, "新的关卡正在赶来，敬请期待！", "新的關卡正在趕來，敬請期待！", "New levels are coming. So stay tuned!",
         "Màn chơi mới sắp ra mắt. Hãy chờ đón nhé!", "Скоро появятся новые уровни. Следите за обновлениями!",
         "Pronto llegarán nuevos niveles. ¡No te los pierdas!", "새로운 레벨이 곧 찾아옵니다. 기대해 주세요!",
         "Level baru segera hadir. Nantikan, ya!", "Neue Level sind unterwegs. Bleib dran!",
         "ด่านใหม่กำลังจะมา โปรดติดตาม!", "新しいステージを準備中です。お楽しみに！",
         "De nouveaux niveaux arrivent. Restez à l'écoute !"},
    {43, "你每次观看的广告都将成为我们更新的动力！", "你每次觀看的廣告都將成為我們更新的動力！",
         "Each time you watch the ads will bring us great power to update",
         "Mỗi lần bạn xem quảng cáo là thêm động lực để chúng tôi cập nhật!",
         "Каждый просмотр рекламы помогает нам выпускать обновления!",
         "¡Cada anuncio que ves nos da fuerzas para seguir actualizando!",
         "광고를 볼 때마다 업데이트에 큰 힘이 됩니다!",
         "Setiap iklan yang kamu tonton memberi kami semangat untuk terus memperbarui game!",
         "Jede Werbung, die du dir ansiehst, hilft uns bei neuen Updates!",
         "ทุกครั้งที่คุณดูโฆษณา คือพลังให้เราอัปเดตต่อไป!",
         "広告を見てくれるたびに、アップデートの大きな励みになります！",
         "Chaque pub que vous regardez nous aide à préparer les mises à jour !"},
    {44, "期待更新", "期待更新", "Looking forward to update", "Mong chờ bản cập nhật", "Ждём обновлений",
         "Esperando la actualización", "업데이트를 기대해 주세요", "Nantikan pembaruannya",
         "Freu dich aufs Update", "รอติดตามการอัปเดต", "アップデートをお楽しみに", "Vivement la mise à jour"},
    {45, "特殊关卡", "特殊關卡", "Special level", "Màn đặc biệt", "Особый уровень", "Nivel especial",
         "특별 레벨", "Level spesial", "Spezial-Level", "ด่านพิเศษ", "特別ステージ", "Niveau spécial"},
    {46, "敬请期待！", "敬請期待！", "So stay tuned!", "Hãy chờ đón nhé!", "Следите за обновлениями!",
         "¡No te lo pierdas!", "기대해 주세요!", "Nantikan, ya!", "Bleib dran!", "โปรดติดตาม!", "お楽しみに！",
         "Restez à l'écoute !"},
    {47, "移动领带到衬衣处", "把領帶移到襯衫上", "Move the tie to the shirt", "Kéo cà vạt đến chiếc áo sơ mi",
         "Перетащите галстук на рубашку", "Mueve la corbata a la camisa", "넥타이를 셔츠로 옮기세요",
         "Pindahkan dasi ke kemeja", "Zieh die Krawatte auf das Hemd", "ลากเนกไทไปที่เสื้อเชิ้ต",
         "ネクタイをシャツまで動かそう", "Placez la cravate sur la chemise"},
    {48, "点击找到物体", "點擊找到物體", "Click to find the object", "Chạm để tìm đồ vật",
         "Нажмите, чтобы найти предмет", "Toca para encontrar el objeto", "터치해서 물건을 찾으세요",
         "Ketuk untuk menemukan benda", "Tippe, um den Gegenstand zu finden", "แตะเพื่อหาสิ่งของ",
         "タップしてアイテムを見つけよう", "Touchez pour trouver l'objet"},
    {49, "可以挑战下一关了！", "可以挑戰下一關了！", "Be ready for next level!", "Sẵn sàng cho màn tiếp theo!",
         "Готовьтесь к следующему уровню!", "¡Prepárate para el siguiente nivel!", "다음 레벨에 도전해 보세요!",
         "Bersiaplah untuk level berikutnya!", "Mach dich bereit für das nächste Level!",
         "พร้อมลุยด่านต่อไปแล้ว!", "次のステージに挑戦しよう！", "Prêt pour le niveau suivant !"},
    {50, "找到XX个目标解锁下一关！", "找到XX個目標解鎖下一關！", "Find XX items to unlock next level!",
         "Tìm XX đồ vật để mở khóa màn tiếp theo!", "Чтобы открыть следующий уровень, найдите предметов: XX!",
         "¡Encuentra XX objetos para desbloquear el siguiente nivel!", "물건 XX개를 찾으면 다음 레벨이 열려요!",
         "Temukan XX benda untuk membuka level berikutnya!",
         "Finde XX Gegenstände, um das nächste Level freizuschalten!",
         "หาสิ่งของให้ครบ XX ชิ้นเพื่อปลดล็อกด่านต่อไป!", "アイテムをXX個見つけて次のステージを解放しよう！",
         "Trouvez XX objets pour débloquer le niveau suivant !"},
    {51, "简单", "簡單", "Easy", "Dễ", "Легко", "Fácil", "쉬움", "Mudah", "Leicht", "ง่าย", "かんたん", "Facile"},
    {52, "困难", "困難", "Hard", "Khó", "Сложно", "Difícil", "어려움", "Sulit", "Schwer", "ยาก", "むずかしい",
         "Difficile"},
    // The VIP window: the offer and the toast after a successful purchase.
    {266, "成为VIP，移除所有广告！", "成為VIP，移除所有廣告！", "Become a VIP and remove all ads!",
          "Trở thành VIP để gỡ bỏ toàn bộ quảng cáo!", "Станьте VIP и уберите всю рекламу!",
          "¡Hazte VIP y elimina todos los anuncios!", "VIP가 되어 모든 광고를 없애 보세요!",
          "Jadilah VIP dan hapus semua iklan!", "Werde VIP und entferne alle Werbung!",
          "เป็น VIP เพื่อลบโฆษณาทั้งหมด!", "VIPになって広告をすべて削除しよう！",
          "Devenez VIP et supprimez toutes les pubs !"},
    {333, "你已成为VIP，尽享无广告游戏！", "你已成為VIP，盡享無廣告遊戲！",
          "You are now a VIP. Enjoy the game without ads!",
          "Bạn đã là VIP. Hãy tận hưởng trò chơi không quảng cáo!", "Теперь вы VIP. Играйте без рекламы!",
          "¡Ya eres VIP! Disfruta del juego sin anuncios.", "VIP가 되었습니다. 광고 없이 게임을 즐기세요!",
          "Kamu sekarang VIP. Nikmati game tanpa iklan!", "Du bist jetzt VIP. Viel Spaß ohne Werbung!",
          "คุณเป็น VIP แล้ว สนุกกับเกมแบบไม่มีโฆษณาได้เลย!", "VIPになりました。広告なしでゲームをお楽しみください！",
          "Vous êtes maintenant VIP. Profitez du jeu sans pub !"},
};
// clang-format on

}  // namespace

// Hands out a reference to the one shared map, so callers can keep pointers to its entries for as
// long as the program runs normally. Being const, the map offers no operator[]; a lookup goes
// through find or at, and an unknown id has to be expected.
const std::map<double, Class_LanguageTable>& LanguageTable::list() {
    // The lambda is called on the spot, which lets the map be filled in a loop and still be const
    // from the moment it exists. As a local static it is also ready for a caller that runs during
    // start-up initialization, since kRows consists of constants and needs no earlier code to run.
    static const std::map<double, Class_LanguageTable> table = [] {
        std::map<double, Class_LanguageTable> rows;
        for (const Row& r : kRows) {
            // Arguments go by position, and the twelve texts share one type, so swapping two of
            // them compiles and shows players the wrong language. For message 18 the key is 18 and
            // the values start "提示", "提示", "Hints". With emplace the first row for an id wins: a
            // second row with the same id would be dropped without any error.
            rows.emplace(r.id, Class_LanguageTable{r.id, r.CN, r.TW, r.EN, r.VN, r.RU, r.ES, r.KR,
                                                   r.ID, r.DE, r.TH, r.JP, r.FR});
        }
        // The local map is moved or built in place, so returning it does not copy the entries.
        return rows;
    }();
    return table;
}

}  // namespace glintora
