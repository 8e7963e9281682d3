// The player record as the interop peer sees it. Compiled into Glintora.dll so
// that the record's library name is the one the game writes.
using System;
using System.Collections.Generic;

[Serializable]
public class PlayerData
{
    public int UserId = 0;
    public string adid = "";
    public bool isOrganic = true;
    public string chanel = "";
    public string UserName = "";
    public string Password = "";
    public string NickName = "";
    public long setUpTime = 0;
    public bool isFirstLogin = true;
    public bool isFirstLoading = true;
    public double TipsNum = 0;
    public int curLanguage = 1;
    public long day_end = 0;
    public long day_end_last = 0;
    public long week_end = 0;
    public long week_end_last = 0;
    public float musicVolum = 1;
    public float soundVolum = 0.5f;
    public double UnlockHightestLevel = 1;
    public double EnterHightestLevel = 0;
    public double PassHighestLevel = 0;
    public bool isVip = false;
    public bool isAppReviewed = false;
    public int Gender = 0;
    public bool isVibrate = true;
    public string ver = "0";
    public string version = "1.0.1";
    public bool IsFirstIntoFindItems = true;
    public bool UnlockFindItems = false;
    public double UnlockHightestFindItemsLevel = 1;
    public double EnterHightestFindItemsLevel = 0;
    public bool IsGotGrandPrize = false;
    public long GrandPrizeEndTime = 0;
    public int GrandPrizePassStage = 0;
    public double ShowAdsTotalTimes = 0;
    public double SuccessiveNoAdsStages = 0;
    public bool IsFinishGuide = false;
    public int GuideStep = 0;
    public List<double> UnlockHightestSpecialLevels = new List<double>();
    public List<double> UnlockHightestStrengthenLevels = new List<double>();
}
