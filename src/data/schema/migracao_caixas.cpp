#include "data/schema/migracao_caixas.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "data/bd.h"
#include "data/records/arquivo_registros.h"
#include "data/records/linha_caixa_total.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr int32_t PrimeiroCodigoTabela = 2000000;

const QString TextoProcessamento = QString::fromUtf8(
    "ATENÇÃO\r\rOtimizado base de caixas, aguarde...\r(NÃO INTERROMPA ESTE PROCESSO)");
const QString ErroScript = QString::fromUtf8(
    "Erro SQL ao executar SCRIPT para gravação dos registros! Por favor, entre em contato com a "
    "Pemu Sistemas para maiores informações.");
const QString ErroCommit = QString::fromUtf8(
    "Erro SQL ao executar COMMIT para gravação dos registros! Por favor, entre em contato com a "
    "Pemu Sistemas para maiores informações.");

void registre(const QString& mensagem) {
    anexeLinha(caminho(frmMain().PastaLog, "CAIXAS_DAT2BD.LOG"),
               ReturnDataAtual() + ' ' + ReturnHoraAtual() + QStringLiteral(": ") + mensagem);
}

int32_t diaSerialMigrado(const QString& data) { return DataValida(data) ? DataToDiaSerial(data) : 0; }

// The processing window closes on every path.
struct JanelaMigracao {
    JanelaMigracao() { frmMain().ProcessandoAbrir(TextoProcessamento); }
    ~JanelaMigracao() { frmMain().ProcessandoFechar(); }
};

const QString Insercao = QStringLiteral(
    "INSERT INTO CAIXAS_TOTAL (INDEXFIELD, DELETED, DATA_ABERTURA, DATA_FECHAMENTO, HORA_ABERTURA, "
    "HORA_FECHAMENTO, CAIXA, RESPONSAVEL, BICOS, VALOR_ABERTURA, VALOR_FECHAMENTO, DIF_CAIXA, "
    "TROCO_FINAL, IDCOPIA, CODIGOPEMU_OPERADOR) VALUES (:INDEXFIELD, :DELETED, :DATA_ABERTURA, "
    ":DATA_FECHAMENTO, :HORA_ABERTURA, :HORA_FECHAMENTO, :CAIXA, :RESPONSAVEL, :BICOS, "
    ":VALOR_ABERTURA, :VALOR_FECHAMENTO, :DIF_CAIXA, :TROCO_FINAL, :IDCOPIA, :CODIGOPEMU_OPERADOR)");

// The values go as parameters: the nozzle list comes from a file and may hold any character.
void prepareInsercao(Consulta& q, RegCaixaTotal r, const QString& fechamento) {
    q.feche();
    q.definaSQL(Insercao);
    r.grave<"DATA_FECHAMENTO">(fechamento);
    VinculeColunasCaixaTotal(q, r);
}

}  // namespace

bool MigreCaixasDATParaBD() {
    EstadoMain& e = frmMain();
    const QString arquivo = encontreArquivo(e.PastaPDV, "CAIXAS.DAT");
    if (!QFileInfo::exists(arquivo)) return true;

    JanelaMigracao janela;
    std::unique_ptr<ArquivoRegistros> f = abraArquivoRegistros(arquivo, RegCaixaTotal::Tamanho, ModoAbertura::Leitura);
    if (!f) {
        registre(QStringLiteral("Erro ao abrir o arquivo ") + arquivo);
        return false;
    }
    const int64_t total = f->quantidade();
    if (total < 0) {
        registre(QStringLiteral("Erro ao abrir o arquivo ") + arquivo);
        return false;
    }

    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    const auto falhe = [&](const QString& mensagem) {
        e.BDLog(q->erro().texto() + ' ' + t->erro().texto(), false);
        t->desfaca();
        e.BDLog(mensagem, true);
        return false;
    };
    if (!t->inicie()) return falhe(ErroScript);

    // Shifts a start before this one committed but could not rename the file after.
    QSet<int32_t> migrados;
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD FROM CAIXAS_TOTAL WHERE INDEXFIELD < 2000000"));
    if (!q->abra()) return falhe(ErroScript);
    for (; !q->eof(); q->proximo()) migrados << q->campo("INDEXFIELD").inteiro();
    q->feche();

    const int32_t limiteAbertos = ReturnDiaSerialHoje() - 10;
    QSet<int32_t> tomados;
    int32_t ultimo = 0;
    RegCaixaTotal r;
    for (int64_t posicao = total - 1, feitos = 1; posicao >= 0; --posicao, ++feitos) {
        e.ProcessandoProgresso(int(feitos * 100 / total));
        if (!f->posicione(posicao)) {
            registre(QStringLiteral("Erro SEEK na posicao ") + QString::number(posicao) + QStringLiteral(" do arquivo!"));
            continue;
        }
        if (!f->leia(r.dados())) {
            registre(QStringLiteral("Erro de leitura em disco! Registro descartado!"));
            continue;
        }
        const int32_t codigo = r.leia<"INDEXFIELD">();
        if (codigo <= 0) {
            registre(QStringLiteral("Registro com INDEXFIELD<=0 descartado! (") + QString::number(codigo) + QStringLiteral(")!"));
            continue;
        }
        if (codigo >= PrimeiroCodigoTabela) {
            registre(QStringLiteral("Registro com INDEXFIELD>=2.000.000 descartado (") + QString::number(codigo) +
                     QStringLiteral(")!"));
            continue;
        }
        if (ultimo > 0 && codigo > ultimo) {
            registre(QStringLiteral("Registro com INDEXFIELD superior ao lido anteriormente descartado!"));
            continue;
        }
        if (tomados.contains(codigo)) {
            registre(QStringLiteral("Registro com INDEXFIELD repetido DESCARTADO (") + QString::number(codigo) +
                     QStringLiteral(")! Caixa aberto no dia ") + r.leia<"DATA_ABERTURA">() + '.');
            continue;
        }
        tomados << codigo;
        ultimo = codigo;
        if (migrados.contains(codigo)) {
            registre(QString::fromUtf8("Registro já gravado na tabela CAIXAS_TOTAL (") + QString::number(codigo) +
                     QStringLiteral(")!"));
            continue;
        }
        // Old shifts never closed arrive closed on their opening day.
        QString fechamento = r.leia<"DATA_FECHAMENTO">();
        if (!DataValida(fechamento) && diaSerialMigrado(r.leia<"DATA_ABERTURA">()) < limiteAbertos)
            fechamento = r.leia<"DATA_ABERTURA">();
        prepareInsercao(*q, r, fechamento);
        if (!q->execute()) return falhe(ErroScript);
    }
    q->feche();
    // The file is let go before its rename: an open file is in use for the rename.
    f.reset();
    if (!t->confirme()) return falhe(ErroCommit);

    // Only after the commit: a failed rename is done again by the next start, which finds every
    // shift in the table already.
    if (!RenomeieArquivo(arquivo, caminho(QFileInfo(arquivo).absolutePath(), "CAIXAS_DAT.2FB")))
        registre(QStringLiteral("Erro ao renomear o arquivo ") + arquivo + QStringLiteral(" para CAIXAS_DAT.2FB"));
    return true;
}
