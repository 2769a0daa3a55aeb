#pragma once
// The simulated fiscal printer speaking the Sweda command language of the IFS7000 generation,
// behind the SERSWEDA stand-in, in-process: a command text ESC "." number payload "}" is taken
// apart by its fixed fields and answered ".+" (with the data asked for at their positions) or
// ".-" and a code; a printer that does not answer gives ".-P006". The rate codes are "T" or "S"
// and the rate's position in two digits; the non-fiscal totalizers begin with the withdrawal and
// supply ones ("&<<-SANGRIA->>", "-SANGRIA.", "&<-SUPRIMENTO->", "+SUPRIMENTO.").
//
// The older generations (V1.0, with the IFS-9000I, and V0.3) speak the same language with their own
// fields and reply positions; a refusal carries its text after the code. The V0.3 printer keeps its
// withdrawal and supply at the fixed totalizers 14 and 16, and its one opening command ESC ".19}"
// becomes a non-fiscal receipt, a linked voucher (right after a coupon paid with another form than
// the first) or a management report by the command that follows it.
#include "printers/sersweda.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <functional>

enum class GeracaoSweda { IFS7000, V10, V03 };

class SerSwedaSimulada final : public BibliotecaSerSweda, public LigacaoECFSimulado {
public:
    explicit SerSwedaSimulada(const QString& pasta, GeracaoSweda geracao = GeracaoSweda::IFS7000);
    ~SerSwedaSimulada() override = default;

    bool AbrePortaSerial(int porta, int tempo) override;
    QString EnviaComando(const QString& comando) override;
    void FechaPortaSerial(int) override {}

    // The non-fiscal totalizers as the printer names them, from number 1.
    QStringList totalizadores() const;
    // The reply to one command text; respondeu false when the printer gave none (off, unplugged).
    QString resposta(const QString& comando, bool& respondeu);

private:
    // The reply to a command number and its payload; nullopt for a refusal (the recusa set).
    QString responda(const QString& numero, const QString& dados, StatusECF& s);
    QString aceite(const QString& dados = {}) const;
    QString estado() const;
    QString partesTabela(const QString& numero, StatusECF& s);
    // A line of a report or voucher; the V0.3 printer opens the document its ESC ".19}" left pending.
    QString linha(const QString& texto, StatusECF& s);
    // The coupon's closing message lines, as each generation lays them out.
    QStringList linhasMensagem(const QString& dados) const;

    GeracaoSweda geracao_;
    bool pendente19_ = false;    // V0.3: ESC ".19}" received, the document not chosen yet

    Valor ajuste_;
    int naoFiscal_ = 0;          // the totalizer of the open non-fiscal document's amount
    Valor valorNaoFiscal_;
    QString formaNaoFiscal_;
    bool documentoNaoFiscal_ = false;
};
