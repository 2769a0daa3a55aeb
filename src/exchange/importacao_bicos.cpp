#include "exchange/importacao_bicos.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/valores.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "data/bd.h"
#include "data/placa_automacao.h"
#include "data/transacao.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "exchange/motor_importacao.h"
#include "pumps/comandos_automacao.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/indices_produtos.h"
#include "registry/produtos/produtos.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {

// The fuels' records by their code (the barcode).
QHash<int64_t, int32_t> combustiveisPorCodigo() {
    QHash<int64_t, int32_t> combustiveis;
    VarraArquivo<LayoutProduto>(CaminhoDados(QStringLiteral("PRODUTOS.DAT")), [&](const RegProduto& p, int64_t) {
        if (p.leia<"TIPO">() == 1 && !combustiveis.contains(p.leia<"CODIGOBARRA">().parteInteira()))
            combustiveis.insert(p.leia<"CODIGOBARRA">().parteInteira(), p.leia<"INDEXFIELD">());
        return false;
    });
    return combustiveis;
}

void verifiqueCombustiveis(RelatorioImportacao& relatorio) {
    // A fuel that no nozzle sells any more (deleted nozzles still count) leaves the product list.
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Verificando vinculação Bico -> Combustível...!"));
    relatorio.progresso(0);
    QSet<int32_t> vendidos;
    VarraArquivo<LayoutBico>(CaminhoDados(QStringLiteral("BICOS.DAT")), [&](const RegBico& b, int64_t) {
        vendidos.insert(b.leia<"CodProduto">());
        return false;
    });
    {
        // Other tills sell meanwhile: the products are read and rewritten under their writers' lock,
        // so a sale's stock lands before the read or in the new file.
        TravaCadastro trava(QString::fromLatin1(TravaProdutos));
        const auto retire = [&](char* bytes) {
            RegProduto p = RegProduto::deBytes(QByteArrayView(bytes, RegProduto::Tamanho));
            if (p.leia<"TIPO">() != 1 || p.leia<"DELETED">() || vendidos.contains(p.leia<"INDEXFIELD">())) return false;
            p.grave<"DELETED">(true);
            p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
            std::copy_n(p.dados(), RegProduto::Tamanho, bytes);
            return true;
        };
        const motor::Reescrita r =
            trava.obtida() ? motor::ReescrevaRegistros(CaminhoDados(QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho, retire)
                           : motor::Reescrita::FalhaLeitura;
        if (r == motor::Reescrita::FalhaLeitura)
            frmMain().SystemLog(QStringLiteral("Erro em disco ao ler informações do arquivo PRODUTOS.DAT (atualizando)!"));
        else if (r == motor::Reescrita::FalhaGravacao)
            frmMain().SystemLog(QStringLiteral("Erro de gravação em disco ao atualizar informações no arquivo "
                                               "PRODUTOS.DAT!"));
        relatorio.progresso(50);
    }
    if (relatorio.manual()) relatorio.definaAtual(QStringLiteral("Atualizando Indices Internos..."));
    RecrieIndicesProdutosComProgresso([&](int p) { relatorio.progresso(p); });
}

// A nozzle's place on the automation boards: its board and its code on that board.
struct BicoNaPlaca {
    int32_t placa = 0;
    QString hexaFisico, hexaPemu;
};

// The boards named by the nozzles, revived or created, and the map of their codes; boards and
// codes no nozzle names stay deleted. All of it in one transaction, undone at any failure (the
// nozzles themselves are imported all the same).
void atualizePlacas(const std::vector<BicoNaPlaca>& bicos) {
    Conexao& conexao = BD().IB_ConnectionAUT;
    Transacao t(&conexao);
    try {
        TPlacaAutomacaoMain::DeletarTodosNaTransacao(&conexao, &t);
        TPlacaAutomacaoConversaoHexa::DeletarTodosNaTransacao(&conexao, &t);
    } catch (const ExcecaoBD& e) {
        const QString mensagem = e.mensagem().toUpper();
        if (mensagem.contains(QLatin1String("TABLE UNKNOWN")) && mensagem.contains(QLatin1String("PLACA_AUTOMACAO_")))
            TfrmMyTimerDialog::MostreAtencao(
                QStringLiteral("O módulo \"Múltiplas placas de automação\" está ativo, porem o software \"PEMU "
                               "Automação\" está desatualizado.\r\n\r\nPara que este módulo funcione é necessário "
                               "atualizar a versão do software \"PEMU Automação\" para uma versão superior à 31.00."));
        else
            TfrmMyTimerDialog::MostreAtencao(
                QStringLiteral("Erro ao deletar os registros de múltiplas automações: %1").arg(e.mensagem()));
        t.desfaca();
        return;
    }
    const QString suporte = QStringLiteral("\r\nTente novamente, se essa mensagem persistir entre em contato com o "
                                           "suporte da PEMU Sistemas.\rConsulte o log para mais detalhes da falha.");
    for (const BicoNaPlaca& b : bicos) {
        std::unique_ptr<TPlacaAutomacaoMain> placa;
        try {
            placa = TPlacaAutomacaoMain::ObterPorNumero(b.placa, &conexao, &t);
            if (!placa) {
                placa = std::make_unique<TPlacaAutomacaoMain>(&conexao);
                placa->consulta()->definaTransacao(&t);
                placa->DELETED = true;
            }
            // A board revived by an earlier nozzle stays as it is.
            if (placa->DELETED) {
                placa->DELETED = false;
                placa->NUMERO = b.placa;
                placa->Gravar();
            }
        } catch (const ExcecaoBD& e) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Falha ao atualizar registro de placa de automação") + suporte);
            frmMain().SystemLog(QStringLiteral("Falha ao atualizar registro de placa de automação: %1").arg(e.mensagem()));
            t.desfaca();
            return;
        }
        if (b.hexaFisico.isEmpty()) continue;
        try {
            auto mapa = TPlacaAutomacaoConversaoHexa::ObterPorPlacaEHexaFisico(placa->INDEXFIELD, b.hexaFisico,
                                                                               &conexao, &t);
            if (!mapa) {
                mapa = std::make_unique<TPlacaAutomacaoConversaoHexa>(&conexao);
                mapa->consulta()->definaTransacao(&t);
                mapa->DELETED = true;
            }
            if (mapa->DELETED) {
                mapa->DELETED = false;
                mapa->PlacaAutomacaoMain = TPlacaAutomacaoMain::ObterPorId(placa->INDEXFIELD, &conexao, &t);
                mapa->HEXA_FISICO = b.hexaFisico;
                mapa->HEXA_PEMU = b.hexaPemu;
                mapa->Gravar();
            }
        } catch (const ExcecaoBD& e) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Falha ao atualizar registro de conversão de hexa") + suporte);
            frmMain().SystemLog(QStringLiteral("Falha ao atualizar registro de conversão de hexa: %1").arg(e.mensagem()));
            t.desfaca();
            return;
        }
    }
    if (t.confirme()) return;
    TfrmMyTimerDialog::MostreAtencao(
        QStringLiteral("Erro ao finalizar transação de múltiplas automações (commit): %1").arg(t.erro().texto()));
    if (!t.desfaca())
        TfrmMyTimerDialog::MostreAtencao(
            QStringLiteral("Erro ao finalizar transação de múltiplas automações (rollback): %1").arg(t.erro().texto()));
}

}  // namespace

ResultadoTabela ImporteBicos(const QString& pasta, RelatorioImportacao& relatorio) {
    const QHash<int64_t, int32_t> combustiveis = combustiveisPorCodigo();
    QByteArray leitura;
    QHash<QString, QString> rfid;  // sale code -> the nozzle's RFID code ("" deletes the file)
    std::vector<BicoNaPlaca> placas;

    TabelaImportacao<LayoutBico> t;
    t.arquivoExportacao = QStringLiteral("BICOS.PEMU");
    t.arquivoRegistros = CaminhoDados(QStringLiteral("BICOS.DAT"));
    t.nomeRegistros = QStringLiteral("BICOS.DAT");
    t.textoAusente = QStringLiteral("Arquivo de bicos não encontrado!");
    t.substantivo = QStringLiteral(" Bico(s)");
    t.campos = 22;
    t.chave = [](const RegBico& b) {
        return b.leia<"CodigoPemu">() > 0 ? QString::number(b.leia<"CodigoPemu">()) : QString();
    };
    t.monte = [&](const QStringList& c, RegBico& b, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(c[0]), venda = TextoToInteiro(c[1]), produto = TextoToInteiro(c[2]);
        if (codigo <= 0 || venda <= 0 || produto <= 0) {
            log = codigo <= 0  ? QStringLiteral("BICOS.PEMU - Código PEMU inválido (%1) descrição: %2").arg(c[0], c[3])
                  : venda <= 0 ? QStringLiteral("BICOS.PEMU - Código de venda inválido (%1) descrição: %2").arg(c[1], c[3])
                               : QStringLiteral("BICOS.PEMU - Código do produto inválido (%1) descrição: %2").arg(c[2], c[3]);
            return DecisaoLinha::Descartar;
        }
        const QString hexa = c[8].isEmpty() ? QStringLiteral("XX") : c[8].left(2);
        b.grave<"CodigoPemu">(codigo);
        b.grave<"CodigoVenda">(venda);
        b.grave<"CodProduto">(combustiveis.value(produto, 0));
        b.grave<"Identificacao">(c[3].left(25));
        b.grave<"EncerranteInicial">(TextoToValor3Dec(c[4]));
        b.grave<"EncerranteAtual">(TextoToValor3Dec(c[5]));
        b.grave<"EncerranteMaximo">(TextoToValor3Dec(c[6]));
        b.grave<"PrecoDiferenciado">(c[7].compare(QLatin1String("X"), Qt::CaseInsensitive) == 0);
        b.grave<"Hexa">(hexa);
        b.grave<"TanqueLMC">(TextoToInteiro(c[9]));
        b.grave<"CapacidadeTanque">(TextoToValor3Dec(c[10]));
        b.grave<"CombustivelTanque">(c[11].left(25));
        b.grave<"SiglaTanque">(c[12].left(5));
        b.grave<"IDBomba">(c[13].left(2));
        b.grave<"DiferencaEncerranteMecanico">(TextoToValor3Dec(c[16]));
        // Without a minimum price the back office's mark, which the pump panel reads as none.
        b.grave<"ValorExportado1">(c[17].isEmpty() ? Valor::deInteiro(-10000) : TextoToValor(c[17]));
        b.grave<"ValorExportado2">(TextoToValor3Dec(c[18]));
        leitura += Codec::paraWin1252(DelimitadorCampos + QString::number(venda) + DelimitadorCampos + DelimitadorCampos + hexa +
                               DelimitadorCampos) +
                   "\r\n";
        rfid.insert(QString::number(venda), c[15].size() == 1 || c[15].size() == 2 ? c[15] : QString());
        if (const int32_t placa = TextoToInteiro(c[20]); placa != 0) placas.push_back({placa, c[21], hexa});
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    // The totalizers are the till's once the nozzle exists, and so is what the export does not give.
    t.mantenha = [](const RegBico& antigo, RegBico& novo) {
        novo.grave<"EncerranteInicial">(antigo.leia<"EncerranteInicial">());
        novo.grave<"EncerranteAtual">(antigo.leia<"EncerranteAtual">());
        novo.grave<"EncerranteAnterior">(antigo.leia<"EncerranteAnterior">());
        novo.grave<"RESERVADO">(antigo.leia<"RESERVADO">());
    };
    t.conclua = [](RegBico& b) { b.grave<"CheckSum">(CalculeCheckSumBico(b)); };

    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    SubstituaArquivo(CaminhoDados(QStringLiteral("BICO_LEITURA.TAB")), leitura);
    for (auto i = rfid.cbegin(); i != rfid.cend(); ++i) {
        const QString arquivo = CaminhoDados(QStringLiteral("W61693002_%1.RFI").arg(i.key()));
        if (i.value().isEmpty()) QFile::remove(arquivo);
        else SubstituaArquivo(arquivo, Codec::paraWin1252(i.value()) + "\r\n");
    }
    verifiqueCombustiveis(relatorio);
    RelateResultado(relatorio, r, QStringLiteral("%1 bico(s) de abastecimento atualizado(s)!").arg(r.atualizados),
                    QStringLiteral("BICOS"));
    if (configComandosAutomacao().MultiplasAutomacoes) atualizePlacas(placas);
    return r;
}

ResultadoTabela ImporteBicosFIP(const QString& pasta, RelatorioImportacao& relatorio) {
    const QHash<int64_t, int32_t> combustiveis = combustiveisPorCodigo();
    QByteArray leitura;
    TabelaImportacao<LayoutBico> t;
    t.arquivoExportacao = QStringLiteral("Bicos.FIP");
    t.arquivoRegistros = CaminhoDados(QStringLiteral("BICOS.DAT"));
    t.nomeRegistros = QStringLiteral("BICOS.DAT");
    t.textoAusente = QStringLiteral("Arquivo de bicos não encontrado!");
    t.substantivo = QStringLiteral(" Bico(s)");
    t.campos = 7;
    t.fip = true;
    t.chave = [](const RegBico& b) {
        return b.leia<"CodigoPemu">() > 0 ? QString::number(b.leia<"CodigoPemu">()) : QString();
    };
    t.monte = [&](const QStringList& c, RegBico& b, QString& chave, QString& log) {
        const int32_t codigo = TextoToInteiro(c[0]), venda = TextoToInteiro(c[1]), produto = TextoToInteiro(c[2]);
        if (codigo <= 0 || venda <= 0 || produto <= 0) {
            log = codigo <= 0  ? QStringLiteral("BICOS.FIP - Código BD inválido (%1) descrição: %2").arg(c[0], c[3])
                  : venda <= 0 ? QStringLiteral("BICOS.FIP - Código de venda inválido (%1) descrição: %2").arg(c[1], c[3])
                               : QStringLiteral("BICOS.FIP - Código do produto inválido (%1) descrição: %2").arg(c[2], c[3]);
            return DecisaoLinha::Descartar;
        }
        const QString hexa = c[6].size() == 2 ? c[6] : QStringLiteral("XX");
        b.grave<"CodigoPemu">(codigo);
        b.grave<"CodigoVenda">(venda);
        b.grave<"CodProduto">(combustiveis.value(produto, 0));
        b.grave<"Identificacao">(c[3].left(25));
        b.grave<"EncerranteInicial">(TextoToValor3Dec(c[4]));
        b.grave<"EncerranteAtual">(TextoToValor3Dec(c[4]));
        b.grave<"EncerranteMaximo">(TextoToValor3Dec(c[5]));
        b.grave<"CapacidadeTanque">(Valor::deInteiro(-1));
        b.grave<"TanqueLMC">(-1);
        leitura += Codec::paraWin1252(DelimitadorCampos + QString::number(venda) + DelimitadorCampos + DelimitadorCampos +
                                      hexa + DelimitadorCampos) +
                   "\r\n";
        chave = QString::number(codigo);
        return DecisaoLinha::Importar;
    };
    // The older form renames a nozzle and moves it to its fuel; all else stays the till's.
    t.mantenha = [](const RegBico& antigo, RegBico& novo) {
        RegBico b = antigo;
        b.grave<"DELETED">(false);
        b.grave<"CodProduto">(novo.leia<"CodProduto">());
        b.grave<"Identificacao">(novo.leia<"Identificacao">());
        b.grave<"PrecoDiferenciado">(false);
        novo = b;
    };
    t.conclua = [](RegBico& b) { b.grave<"CheckSum">(CalculeCheckSumBico(b)); };

    const ResultadoTabela r = ImporteTabela(t, pasta, relatorio);
    if (!r.encontrado) return r;
    SubstituaArquivo(CaminhoDados(QStringLiteral("BICO_LEITURA.TAB")), leitura);
    verifiqueCombustiveis(relatorio);
    RelateResultado(relatorio, r, QStringLiteral("%1 bico(s) de abastecimento atualizado(s)!").arg(r.atualizados),
                    QStringLiteral("BICOS"));
    return r;
}
