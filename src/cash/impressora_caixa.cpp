#include "cash/impressora_caixa.h"

#include "common/estado.h"
#include "common/valores.h"
#include "printers/impfiscal.h"
#include "printers/status_ecf.h"

#include <algorithm>
#include <iterator>

namespace {

uint16_t porta() { return uint16_t(frmMain().PortaECF); }

bool RegistreSangriaSuprimentoECF(const QString& tipo, Valor valor) {
    const EstadoMain& e = frmMain();
    static constexpr int Modelos[] = {1, 2, 3, 5, 8, 9, 10, 11, 15, 16, 23, 25, 27, 28};
    if (e.PortaECF <= 0 || std::find(std::begin(Modelos), std::end(Modelos), e.ModeloECF) == std::end(Modelos))
        return true;
    frmMain().MostrarStatus(QString::fromUtf8("Comunicando com a impressora, aguarde..."));
    QString status;
    const uint16_t r = ImpFiscal_SangriaSuprimento(porta(), tipo, ValorToTexto(valor), status);
    frmMain().MostrarStatus({});
    if (r != 0) {
        ImpFiscal_MostraErro(r);
        return false;
    }
    if (frmMain().ModoDFe()) return true;
    return TrateStatusECF(status).ok;
}

}  // namespace

int AberturaDoDiaECF() {
    QString retorno;
    return int(ImpFiscal_AberturaDoDia(porta(), retorno));
}

int LeituraXECF() {
    QString retorno;
    return int(ImpFiscal_LeituraX(porta(), retorno));
}

void AcioneGavetaECF() { ImpFiscal_AcionaGaveta(porta()); }

bool RegistreSuprimentoECF(Valor valor) { return RegistreSangriaSuprimentoECF(QStringLiteral("SU"), valor); }

bool RegistreSangriaECF(Valor valor) { return RegistreSangriaSuprimentoECF(QStringLiteral("SA"), valor); }

int RecebimentoNaoFiscalECF(const QString& tipo, const QString& formaFiscal, Valor valor) {
    const EstadoMain& e = frmMain();
    static constexpr int Modelos[] = {11, 15, 16, 23, 25, 27, 28};
    if (e.PortaECF <= 0 || std::find(std::begin(Modelos), std::end(Modelos), e.ModeloECF) == std::end(Modelos))
        return -2;
    const int indice = ImpFiscal_NomeiaTotalizadorNaoFiscal(porta(), tipo, true);
    if (indice < 0) return -1;
    frmMain().MostrarStatus(QString::fromUtf8("Comunicando com a impressora, aguarde..."));
    QString status;
    const uint16_t r = ImpFiscal_RecebimentoNaoFiscal(porta(), indice, formaFiscal, ValorToTexto(valor), status);
    frmMain().MostrarStatus({});
    return r == 0 ? 0 : int(r);
}

bool ContadoresECF(int32_t& coo, int32_t& gnf) {
    QString texto;
    const bool cooLido = ImpFiscal_NumeroCupom(porta(), texto) == 0;
    coo = cooLido ? texto.trimmed().toInt() : 0;
    const bool gnfLido = ImpFiscal_ContadorOperacoesNaoFiscais(porta(), texto) == 0;
    gnf = gnfLido ? texto.trimmed().toInt() : 0;
    return cooLido || gnfLido;
}
