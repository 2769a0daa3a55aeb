#include "exchange/tabelas_listas.h"

#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/ibpt.h"
#include "payment/convenio/cartao_convenio.h"

#include <QFileInfo>

TabelasListas& tabelasListas() {
    static TabelasListas t;
    return t;
}

namespace {

QStringList linhasTabela(const char* nome) { return CarregueArquivoOpcoes(QString::fromLatin1(nome)).linhas; }

// An integer field above 0; 0 otherwise.
int64_t positivoTabela(const QString& campo) {
    bool ok = false;
    const qlonglong n = TireEspacos(campo).toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QStringList camposTabela(const QString& linha) {
    QStringList c;
    SepareCampos(DelimitadorCampos, linha, c);
    return c;
}

}  // namespace

void CarregueTabelaWC6169004TC() {
    TabelasListas& t = tabelasListas();
    t.CodigosTicketCarChave.clear();
    t.CodigosTicketCar.clear();
    for (const QString& l : linhasTabela("WC6169004TC.PEMU")) {
        const QStringList c = camposTabela(l);
        if (c.size() != 3 || !positivoTabela(c[1]) || !positivoTabela(c[2])) continue;
        t.CodigosTicketCarChave << QString::number(OpcaoInteiro(c[0])) + IntToStrZeros(8, positivoTabela(c[1]));
        t.CodigosTicketCar << IntToStrZeros(5, positivoTabela(c[2]));
    }
}

int CodigoTicketCar(int tipoProduto, int64_t codigo) {
    const char digito = tipoProduto == 0 ? '1' : tipoProduto == 1 ? '0' : tipoProduto == 2 ? '2' : '9';
    const TabelasListas& t = tabelasListas();
    const int i = int(t.CodigosTicketCarChave.indexOf(QLatin1Char(digito) + IntToStrZeros(8, codigo)));
    return i < 0 ? 0 : t.CodigosTicketCar.value(i).toInt();
}

void CarregueTabelaW6169004CA(QStringList& codigos, QStringList& descricoes) {
    codigos.clear();
    descricoes.clear();
    if (!frmMain().ModoFood) return;
    for (const QString& l : linhasTabela("W6169004CA.PEMU")) {
        const QStringList c = camposTabela(l);
        if (!positivoTabela(c.value(0)) || c.value(1).isEmpty()) continue;
        codigos << c.value(0);
        descricoes << c.value(1);
    }
}

void CarregueTabelaW61694TTP() {
    TabelasListas& t = tabelasListas();
    QStringList* listas[] = {&t.TributosChave,       &t.TributosPercentual1, &t.TributosPercentual2,
                             &t.TributosPercentual3, &t.TributosPercentual4, &t.TributosFonte};
    for (QStringList* lista : listas) lista->clear();
    // The sale's approximate taxes come from this table: the lines go to it as they are read.
    TabelaIBPT& ibpt = tabelaIBPT();
    ibpt.limpe();
    for (const QString& l : linhasTabela("W61694TTP.PEMU")) {
        QStringList c;
        SepareCamposMinimo(DelimitadorCampos, l, c, 7);
        if (c[0].isEmpty() || c[1].isEmpty()) continue;
        t.TributosChave << c[0] + DelimitadorCampos + c[1];
        for (int i = 0; i < 4; ++i) *listas[i + 1] << c[i + 2];
        t.TributosFonte << c[6];
        LinhaIBPT linha;
        linha.Total = TextoToValor(c[2]);
        linha.Federal = TextoToValor(c[3]);
        linha.Estadual = TextoToValor(c[4]);
        linha.Municipal = TextoToValor(c[5]);
        linha.Fonte = c[6];
        ibpt.defina(t.TributosChave.last(), linha);
    }
}

void CarregueTabelaWC6169015BV(QStringList& lista) {
    lista = linhasTabela("WC6169015BV.PEMU");
    // The first line is the back office's header.
    if (!lista.isEmpty()) lista.removeFirst();
}

void CopieArquivoWC616962() { CarregueArquivoOpcoes(QStringLiteral("WC616962.PEMU")); }

void CopieArquivoWC6169042() { CarregueArquivoOpcoes(QStringLiteral("WC6169042.PEMU")); }

ResultadoTabela AtualizeConvenios(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("CONVENIOS.PEMU"), tabela = QStringLiteral("CONVENIOS");
    QStringList linhas;
    if (!LeiaArquivoInteiro(pasta, nome, tabela, relatorio, linhas)) return r;
    const ConveniosLidos lidos = InterpreteConvenios(linhas, true);
    if (!lidos.aceitos) {
        RelateArquivoRecusado(relatorio, nome, lidos.motivo, tabela);
        return r;
    }
    tabelaConvenios() = lidos.tabela;
    r.encontrado = true;
    r.novos = int(lidos.tabela.clientes.size());
    r.descartados = lidos.descartadas;
    // The update's folder may be a disk taken away: the data folder keeps what it brought.
    EstadoMain& e = frmMain();
    const QString origem = encontreArquivo(pasta, nome), copia = caminho(e.PastaDados, nome);
    if (QFileInfo(origem) != QFileInfo(copia) && !GraveArquivoOpcoes(nome, copia, linhas)) {
        e.SystemLog(QStringLiteral("%1: a cópia na pasta de dados não pôde ser gravada").arg(nome));
        ++r.erros;
    }
    RelateResultado(relatorio, r, QStringLiteral("%1 cartão(ões) convênio atualizado(s)!").arg(r.novos), tabela);
    relatorio.progresso(100);
    return r;
}
