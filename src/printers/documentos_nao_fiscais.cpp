#include "printers/documentos_nao_fiscais.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"

namespace {

QString arquivoPDV(const char* nome) { return encontreArquivo(frmMain().PastaPDV, QString::fromLatin1(nome)); }

// Opens a record file for reading by its name, or by the same name in another case when that is
// missing.
std::unique_ptr<ArquivoRegistros> abraLeitura(const QString& arquivo, int tamanhoRegistro) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> a = abraArquivoRegistros(arquivo, tamanhoRegistro, ModoAbertura::Leitura, &falha);
    if (!a && falha == FalhaAbertura::Ausente) {
        const QString outro = encontreArquivo(arquivo);
        if (outro != arquivo) a = abraArquivoRegistros(outro, tamanhoRegistro, ModoAbertura::Leitura);
    }
    return a;
}

// The system log and a timed "ATENÇÃO" warning with the same text.
void avisoSistema(const QString& texto) {
    frmMain().SystemLog(texto);
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 10, mrOk);
}

int32_t contador(uint16_t (*leitura)(uint16_t, QString&)) {
    QString texto;
    return leitura(uint16_t(frmMain().PortaECF), texto) == 0 ? TextoToInteiro(texto.trimmed()) : 0;
}

}  // namespace

QString ArquivoDocumentosNaoFiscais() { return arquivoPDV("W6169153.DAT"); }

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
        avisoSistema(QStringLiteral("(frmVendas_Main.SaveDocumentosNAOFiscais_ECF) Erro em disco ao registrar "
                                      "movimento não fiscal. Entre em contato com a PEMU Sistemas para maiores "
                                      "informações."));
    estadoImpressoraFiscal().UltimoDocumentoNaoFiscal = r;
}

uint16_t DocumentosNAOFiscais_SaveToDisk(RegDocumentoNaoFiscal& r) {
    r.grave<"CHECKSUM">(DocumentoNaoFiscal_CalculeCodigoVerificacao(r));
    // The document is on paper already: its record is on the disk before anything goes on.
    return GraveRegistroOrdenadoNoDisco(ArquivoDocumentosNaoFiscais(), r, true);
}

int32_t DocumentoNaoFiscal_CalculeCodigoVerificacao(const RegDocumentoNaoFiscal& r) {
    QString t;
    t += QString::number(r.leia<"DATA">());
    t += QString::number(r.leia<"HORA">());
    t += QString::number(r.leia<"NUMERO_PDV">());
    t += QString::number(r.leia<"TIPO">());
    t += QString::number(r.leia<"COO">());
    t += QString::number(r.leia<"GNF">());
    t += QString::number(r.leia<"GRG">());
    t += QString::number(r.leia<"CDC">());
    t += QString::number(r.leia<"CRZ">());
    t += r.leia<"NUMERO_SERIE_ECF">();
    t += QString::number(r.leia<"DATA_MOVIMENTO">());
    return ReturnCodigoNumericoTexto(t);
}

// Read backwards from the last record, passing over records that fail to read.
int32_t ReturnUltimoCOO_ByIdCopia(int32_t pdv) {
    auto f = abraLeitura(arquivoPDV("CUPOM.DAT"), RegCupom::Tamanho);
    if (!f) return 0;
    RegCupom c;
    for (int64_t i = f->quantidade() - 1; i >= 0; --i) {
        if (!f->posicione(i) || !f->leia(c.dados())) continue;
        if (c.leia<"IDCOPIA">() != pdv || c.leia<"NUMERO_COO">() <= 0) continue;
        return c.leia<"NUMERO_COO">();
    }
    return 0;
}

int32_t ReturnUltimoCOO_CupomOuDocumento(int32_t pdv) {
    int32_t candidato = ReturnUltimoCOO_ByIdCopia(pdv);
    auto f = abraLeitura(ArquivoDocumentosNaoFiscais(), RegDocumentoNaoFiscal::Tamanho);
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
