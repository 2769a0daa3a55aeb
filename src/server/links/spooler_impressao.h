#pragma once
// What the print server's window keeps: the last print jobs (message, print address, status the
// print command returned) and the switch that silences print error messages, filed in REGS.
// Main thread only; the window shows it.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TrabalhoImpressao {
    QString endereco, status;
    QString mensagem;  // on one line
    QString dica;      // the message as it came
};

class SpoolerImpressao {
public:
    static constexpr int TrabalhosMaximos = 10;

    // Where the switch is filed: REGS of the server database unless set (tests).
    struct RegistroBloqueio {
        std::function<QString()> leia;
        std::function<bool(const QString& valor)> grave;
    };

    explicit SpoolerImpressao(RegistroBloqueio registro = {});

    static QStringList Colunas();

    // The oldest job leaves once ten are kept.
    void AdicioneLog(const QString& mensagem, const QString& endereco, const QString& status);
    const QList<TrabalhoImpressao>& trabalhos() const { return trabalhos_; }

    // Reads the switch ("T" or "t" at its start means on).
    void LeiaBloqueioMensagem();
    bool BloquearMensagemErro() const { return bloquear_; }
    // Takes the check box's state and files it as "T" or "F".
    void definaBloqueioMensagem(bool bloquear);

    QString Titulo(const QString& versao) const;
    // Company name, formatted CNPJ, city and state of the station.
    QString NomeEmpresa() const;

private:
    RegistroBloqueio registro_;
    QList<TrabalhoImpressao> trabalhos_;
    bool bloquear_ = false;
};
