#pragma once
// The distributor's card library (SitefVarnelDLL), behind an interface of ours: the pinpad (its
// start and the card and PIN read) and the functions of the distributor's ERP, each called by its
// export name with its texts and answering a text of KEY=VALUE lines (empty: the ERP did not
// answer). The library is outside the till; the program's is VarnelSimulada, a simulated pinpad
// and ERP of our own that keep their state in files; tests install their own.
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// What the pinpad read: the card and the PIN block, as the library gives them.
struct LeituraCartaoVarnel {
    QString cartaoMascarado, cartaoCriptografado, cartao, blocoSenha, mensagem;
};

class BibliotecaVarnel {
public:
    virtual ~BibliotecaVarnel() = default;
    // 0 ready; 1, 2 or 3 a failure the operator is told at once; any other a failure retried.
    virtual int SITEF_InicializePinpad(const QString& loja, const QString& terminal, QString& mensagem) = 0;
    // True when the card and PIN were read; the message otherwise.
    virtual bool SITEF_ValidaCartaoCorrentista(const QString& loja, const QString& terminal, const QString& valor,
                                               LeituraCartaoVarnel& leitura) = 0;
    // An ERP function by its export name (the empty ERP text first is the library's, not passed);
    // an unknown export answers empty.
    virtual QString ChameERP(const QString& funcao, const QStringList& argumentos) = 0;
};

// The library of this run, loaded once on first use: the one installed, else the simulation over
// VARNEL/SIMULADOR/ of the PDV folder when that folder is there. nullptr (after the two lines in
// the named log "VarnelSitef") when it cannot be loaded.
std::shared_ptr<BibliotecaVarnel> CarregueSitefVarnelDLL();
void instaleBibliotecaVarnel(std::shared_ptr<BibliotecaVarnel> biblioteca);
inline constexpr const char* PastaSimuladorVarnel = "VARNEL/SIMULADOR/";

// An ERP reply read: each line KEY=VALUE by its first "=", the whole lines kept in order. A
// reply without CODERRO is no answer (garbage reads as no answer); a reply is bounded (64 KiB).
struct RespostaERPVarnel {
    bool respondeu = false;
    QHash<QString, QString> valores;
    QStringList linhas;
    QString valor(const QString& chave) const { return valores.value(chave); }
    QString codigo() const { return valores.value(QStringLiteral("CODERRO")).trimmed(); }
    QString mensagem() const { return valores.value(QStringLiteral("MSGERRO")); }
    bool ok() const { return respondeu && codigo() == QLatin1String("0"); }
};
RespostaERPVarnel LeiaRespostaERPVarnel(const QString& texto);

// The simulated pinpad and ERP, their files in pasta:
//   PINPAD.TXT     the card the customer puts in the pinpad and the PIN he types:
//                  "CARTAO=<digits>" and "SENHA=<digits>"
//   CARTOES.TXT    "<card>|<PIN>|<customer code>|<available>|<fields>" (fields: P plate, O odometer)
//   REQUISICOES.TXT "<number>|<customer code>|<available>"
//   TICKETS.TXT    "<13 digits>|<value>|<customer code>|<status>" (status DISPONIVEL, USADO or a message)
//   TRANSACOES.TXT "<NSU>|<type>|<value>|<authorisation>|<state>" (AUTORIZADA, CONFIRMADA, CANCELADA)
//   FALHAS.INI     per call (Pinpad, Cartao or the ERP function's name): "recusa" (a refusal code),
//                  "silencio" (no answer), "lixo" (a reply that is no reply); PinpadCodigo= the
//                  code of a pinpad refusal (9 unless given)
//   JORNAL.TXT     every call and its answer, the PIN never
class VarnelSimulada final : public BibliotecaVarnel {
public:
    explicit VarnelSimulada(QString pasta);
    int SITEF_InicializePinpad(const QString& loja, const QString& terminal, QString& mensagem) override;
    bool SITEF_ValidaCartaoCorrentista(const QString& loja, const QString& terminal, const QString& valor,
                                       LeituraCartaoVarnel& leitura) override;
    QString ChameERP(const QString& funcao, const QStringList& argumentos) override;

    // The simulated card number in the form the ERP takes it.
    static QString CripteCartao(const QString& cartao);

private:
    QString pasta_;
};
