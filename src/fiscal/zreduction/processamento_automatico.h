#pragma once
// The screen that builds the missing Z days of one ECF number from the stored coupons, from the
// day after its latest record to an end day (yesterday by default), without a screen: its three
// pages are the data, the processing and the summary.
#include <QString>
#include <QStringList>

#include <cstdint>

class ProcessamentoAutomaticoZ {
public:
    enum class Pagina { Dados, Processando, Resumo };

    QString ECF;
    QString lDataINI;   // the first day, filled by the program
    QString DataFIM;
    bool DataFIMHabilitada = false;
    QString lDataAtual;
    int Barra = 0;
    QStringList Info;

    Pagina pagina() const { return pagina_; }
    // Typing in the ECF field clears the period.
    void altereECF(const QString& texto);
    // Enter in the ECF field: the period from the day after its latest record to yesterday.
    bool informeECF();
    void saiaDataFIM();
    // "F4 - Processar": checked, confirmed, run; the summary on the last page.
    bool Processe();

private:
    Pagina pagina_ = Pagina::Dados;
};
