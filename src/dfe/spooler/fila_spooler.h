#pragma once
// The spooler's queue passes over DFE_MAIN on the PDV server: each pass takes this spooler's rows
// of one status in a fixed order and serves them (send, cancel, or have the transmitter consult
// the authority). The spooler keeps nothing between passes: everything is in the rows.
#include "dfe/fila/dfe_main.h"
#include "dfe/spooler/processador_fila_dfe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

class SpoolerFilaDFe final : public ProcessadorFilaDFe {
public:
    void DFe_Spooler_OrganizaFila(TipoFilaDFe tipo) override;
    bool SAT_RecupereUltimaSessao(const QStringList& sessoes) override;
    QString DescricaoStatus(int status) override { return DFe_StatusDescricao(status); }

    // Serves one document of a pass.
    void DFe_Spooler_Atendimento(TipoFilaDFe tipo, int32_t id);
    // Ends this spooler's rows left at 11 beyond the issue time-out.
    void DFe_Spooler_VerifiqueEmissaoTimeOut();
    // Has the transmitter ask the authority what became of a document left without an answer.
    void DFe_Spooler_ReprocessarTimeOut(const DadosDFe& dados);
    // Has the transmitter ask again about every key this spooler sent whose number was given up
    // while the authority did not know it (902, or 903 once taken over), until the authority's
    // limit to cancel it is past: one it authorised late is then cancelled or kept by its sale
    // inside that limit. The number asked about.
    int DFe_Spooler_ConsulteChavesIncertas();
    void DFe_ReenvieNotaSegura();
    void DFe_EnvieNotaSegura(int32_t id);
    // False (the row at 999 with the reason) when the SAT settings cannot issue.
    bool DFe_VerifiqueConfiguracaoSAT(const DadosDFe& dados);

    // Issues one document: the SAT's, or an NF-e/NFC-e numbered, signed, checked and handed to
    // the transmitter.
    void DFe_Spooler_Enviar(int tipo, const DadosDFe& dados, TipoFilaDFe passe);
    void DFe_Spooler_Cancelar(int tipo, const DadosDFe& dados);
    // Before a first number: true (the row ended at 904 with the reason) while an earlier
    // document of the same sale is numbered with its outcome unknown, or issued and given up by
    // its station; the unknown one is consulted at once.
    bool documentoAnteriorPendente(int tipo, const DadosDFe& dados);
    // At the server's start: the sends its previous run left at 11 lost their transmitter with
    // it; they go to the time-out consultation (off-line ones back to 1001) at once.
    int DFe_Spooler_RetomeEnviosInterrompidos();

private:
    // The on-line pass's last look for documents without a sale, on the monotonic counter.
    bool buscouSemVenda_ = false;
    qint64 ultimaBuscaSemVenda_ = 0;
};

// Signs the XML with the configuration of its kind built for the XML's own layout version.
bool NFCe_AssineXML(int tipo, const QString& xml, QString& xmlAssinado, QString& erro);
// True when the cancellation was never started, or its last start is old enough to start again.
bool DFe_CancelamentoLiberado(const DadosDFe& dados);
// Fills the station's placeholders with the number: the nNF element, the nine-digit number
// inside the key, the key's check digit; `chave` gets the 44-digit key (left as it was when the
// XML holds no key to complete).
QString DFe_PreenchaNumeroXML(const QString& xml, int32_t numero, QString& chave);
// This spooler's emission type in DFE_SPOOLERS_ALIVE (1 when it has no row).
int DFe_TipoEmissaoSpooler(const QString& nomeSpooler);
// The version attribute of the document XML ("4.00" when it has none).
QString DFe_VersaoLayoutXML(const QString& xml);
