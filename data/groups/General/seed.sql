-- Custom keys of a typical order-entry platform.
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Buy at market','Ctrl+B','Orders','Buy');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Sell at market','Ctrl+S','Orders','Sell');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Short sell','Ctrl+Shift+S','Orders','Short');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Buy limit at bid','Alt+B','Orders','Buy');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Sell limit at offer','Alt+S','Orders','Sell');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Join the bid','Shift+F1','Quotes','Join');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Join the offer','Shift+F2','Quotes','Join');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Hit the bid','F9','Quotes','Take');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Take the offer','F10','Quotes','Take');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Cancel all orders','Ctrl+Alt+X','Cancels','All');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Cancel last order','Ctrl+Z','Cancels','Last');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Cancel all buys','Ctrl+Alt+B','Cancels','Side');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Cancel all sells','Ctrl+Alt+S','Cancels','Side');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Flatten position','Ctrl+F','Position','Flatten');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Reverse position','Ctrl+R','Position','Reverse');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Buy 100 shares','Shift+1','Size','Buy');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Buy 500 shares','Shift+5','Size','Buy');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Sell 100 shares','Ctrl+1','Size','Sell');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Sell 500 shares','Ctrl+5','Size','Sell');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Increase order size','Add','Size','Adjust');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Decrease order size','Subtract','Size','Adjust');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Price up one tick','Up','Quotes','Price');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Price down one tick','Down','Quotes','Price');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Stop loss at bid','Ctrl+L','Orders','Stop');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Trailing stop','Ctrl+Shift+T','Orders','Stop');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Send order','Enter','Orders','Send');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Level 2 window','Alt+2','Windows','Level 2');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Time and sales','Alt+T','Windows','Tape');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Chart window','Alt+C','Windows','Chart');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Sell half position','Ctrl+H','Position','Scale');
INSERT INTO tblKeys (displayname,keys,category,type) VALUES ('Scratch trade','None','Position','Flatten');

-- Scenario questions: "K" answered by a custom key (choice1 is its key), "M" by choices.
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Gap and go','Charts','Open','M','ROOT\','gap_up.jpg','Wait for the first pullback','Buy the open at market','Short the gap','','','The stock gaps up 4% on news and trades above the pre-market high in the first minute.','Chasing the open pays the widest spread; the first pullback gives a defined risk.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Range breakout','Charts','Breakout','M','ROOT\charts\','breakout.jpg','Buy the break with a stop under the range','Sell the breakout','Wait for the close','Double the size','','Price has coiled in a tight range for an hour and now prints through the range high on rising volume.','Volume confirms the break and the range low is a natural stop.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Failed breakout','Charts','Breakout','M','ROOT\charts\','fade.jpg','Flatten the long','Add to the long','Move the stop lower','Hold and hope','Buy more at market','You are long the breakout. Price falls back inside the range and volume dries up.','A breakout that fails back into the range has lost its reason.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Big bid on level 2','Tape','Level 2','M','ROOT\','level2.jpg','Buy in front of the size','Sell into the size','Ignore it','','','A 50,000 share bid appears one cent under the inside bid and holds for a minute.','Size holding under the market often acts as support to lean on.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Trend day pullback','Charts','Trend','M','ROOT\charts\','trend.jpg','Buy the pullback to the moving average','Short the new high','Stay flat','','','The stock trends higher all morning and pulls back quietly to its rising average.','On a trend day, quiet pullbacks to the average are the lowest-risk entries.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Stop is hit','Risk','Stops','K','','','14','','','','','Your stock trades through your mental stop on heavy selling.','Honour the stop at once: flatten.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Offer lifted','Tape','Prints','K','','','9','','','','','The offer is being lifted in size and the next level thins out.','Take the offer before the price runs away.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Wrong side','Risk','Orders','K','','','10','','','','','You notice several working orders on the wrong side of a fast market.','Pull everything first, think second.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Fat finger','Risk','Orders','K','','','11','','','','','Your last order went out with one zero too many.','Cancel the last order before it fills.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Halfway to target','Risk','Scaling','K','','','30','','','','','Your long reaches the first target and momentum slows.','Sell half to lock in gains and let the rest run.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Earnings miss','News','Earnings','M','','','Stay flat until the spread narrows','Buy the dip at market','Short at market','','','A company misses earnings badly; the spread is a dollar wide before the open.','A wide spread makes any market order expensive.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Halt lifted','News','Halts','M','','','Wait for the first prints','Buy at market before the reopen','Place a market sell','Cancel and go home','','A stock halted on news is about to reopen; indications are wide.','The first prints after a halt find the price; market orders get the worst of it.');
INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES
 ('Short squeeze','Charts','Trend','M','ROOT\charts\','squeeze.jpg','Cover the short','Add to the short','Widen the stop','','','You are short; the stock makes higher highs on rising volume and the tape speeds up.','Rising volume against you is the market telling you you are wrong.');

-- Tests: choice tests (random and defined order, see category.cfg) and filter tests.
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Order entry basics','Keyboard',7,'1,2,3,4,5,8,9','');
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Cancels in order','Keyboard',4,'10,11,12,13','');
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('All order keys','Keyboard',8,'WHERE (category IN (''Orders'')) ','');
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Everything but windows','Keyboard',25,'WHERE (category NOT IN (''Windows'')) AND (type NOT IN (''Scale'',''Flatten'')) ','');
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Morning decisions','Scenario',6,'1,2,4,6,7,11','');
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Chart reading','Scenario',5,'WHERE (category IN (''Charts'')) ','');
INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('Risk drill in order','Scenario',4,'6,8,9,10','');
