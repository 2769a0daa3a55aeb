#include "coupon/documentos_nao_fiscais.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "data/records/registros_ordenados.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "registry/arquivos_cadastros.h"

namespace {

int32_t contador(uint16_t (*leitura)(uint16_t, QString&)) {
    QString texto;
    return leitura(uint16_t(frmMain().PortaECF), texto) == 0 ? TextoToInteiro(texto.trimmed()) : 0;
}

}  // namespace

QString ArquivoDocumentosNaoFiscais() { return ArquivoPDV(QStringLiteral("W6169153.DAT")); }

void SaveDocumentosNAOFiscais_ECF(uint16_t tipo) {
    EstadoMain& m = frmMain();
    RegDocumentoNaoFiscal r;
    r.grave<"DATA">(ReturnDiaSerialHoje());
    r.grave<"HORA">(HoraToSegundos(ReturnHoraAtual()));
    r.grave<"NUMERO_PDV">(m.NumeroPDV);
    r.grave<"TIPO">(tipo);
    r.grave<"DATA_MOVIMENTO">(estadoImpressoraFiscal().DataMovimentoECF);
    r.grave<"NUMERO_SERIE_ECF">(m.NumeroSerieECF.left(20));
    QString texto;
    int32_t coo = 0;
    if (ImpFiscal_NumeroCupom(uint16_t(m.PortaECF), texto) == 0) {
        coo = TextoToInteiro(texto.trimmed().remove(QStringLiteral("#0")));
        if (m.ModeloECF == 15) --coo;
    }
    if (coo <= 0) coo = ReturnUltimoCOO_CupomOuDocumento(m.NumeroPDV) + 1;
    r.grave<"COO">(coo);
    if (tipo == 6) {
        r.grave<"GRG">(contador(&ImpFiscal_ContadorRelatoriosGerenciais));
        // The reading reloads the main form's lists of management reports.
        QStringList nomes, contadores;
        ImpFiscal_ListaRelatoriosGerenciais(uint16_t(m.PortaECF), nomes, contadores);
    }
    if (tipo == 3) r.grave<"CDC">(contador(&ImpFiscal_ContadorComprovantesCredito));
    if (tipo == 3 || tipo == 4 || tipo == 6) r.grave<"GNF">(contador(&ImpFiscal_ContadorOperacoesNaoFiscais));
    if (tipo == 0) r.grave<"CRZ">(contador(&ImpFiscal_ContadorReducoesZ));
    if (DocumentosNAOFiscais_SaveToDisk(r) != 0)
        SystemLogAviso(QStringLiteral("(frmVendas_Main.SaveDocumentosNAOFiscais_ECF) Erro em disco ao registrar "
                                      "movimento não fiscal. Entre em contato com a PEMU Sistemas para maiores "
                                      "informações."));
    estadoImpressoraFiscal().UltimoDocumentoNaoFiscal = r;
}

uint16_t DocumentosNAOFiscais_SaveToDisk(RegDocumentoNaoFiscal& r) {
    r.grave<"CHECKSUM">(DocumentoNaoFiscal_CalculeCodigoVerificacao(r));
    return GraveRegistroOrdenado(ArquivoDocumentosNaoFiscais(), r, true);
}

int32_t ReturnUltimoCOO_CupomOuDocumento(int32_t pdv) {
    int32_t candidato = ReturnUltimoCOO_ByIdCopia(pdv);
    auto f = AbraCadastro(ArquivoDocumentosNaoFiscais(), RegDocumentoNaoFiscal::Tamanho);
    if (f) {
        RegDocumentoNaoFiscal r;
        for (int64_t i = f->quantidade() - 1; i >= 0; --i) {
            if (!f->posicione(i) || !f->leia(r.dados())) continue;
            if (r.leia<"NUMERO_PDV">() != pdv || r.leia<"DELETADO">()) continue;
            if (r.leia<"COO">() > candidato) {
                candidato = r.leia<"COO">();
                break;
            }
        }
    }
    return candidato > 0 ? candidato : 0;
}

void InstaleRegistroDocumentosNaoFiscais() {
    instaleRegistroDocumentoNaoFiscal([](int tipo) { SaveDocumentosNAOFiscais_ECF(uint16_t(tipo)); });
}
