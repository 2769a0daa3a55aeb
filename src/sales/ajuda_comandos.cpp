#include "sales/ajuda_comandos.h"

#include "common/arquivos.h"
#include "common/caminhos.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString primeiraLinhaAjuda(const QString& pasta, const QString& nome) {
    QFile f(encontreArquivo(pasta, nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

}  // namespace

QString AjudaComandos::NomePagina(int pagina) {
    static const char* const nomes[] = {"Padrao", "Automacao", "Campo_Qde", "Campo_VendedorITEM", "Campo_Total",
                                        "Cupom_CancelarITEM"};
    return pagina >= 0 && pagina < 6 ? QString::fromLatin1(nomes[pagina]) : QString();
}

QList<TeclaAjuda> AjudaComandos::TeclasPadrao(bool preVenda) {
    QList<TeclaAjuda> t = {
        {"F2", "Cancelar venda/último cupom"},
        {"F3", "Listar documentos emitidos"},
        {"F5", "Cancelar venda do último ítem."},
        {"F6", "Cancelar venda ítem qualquer."},
        {"F7", "Outros lançamentos do caixa."},
        {"F9", "Identificar vendedor(a)."},
        {"F10", "Identificar cliente."},
        {"F11", "Finalizar venda - pagamento."},
        {"F12", "Sair do caixa temporariamente."},
        {"ALT+F11", "Opções fiscais."},
        {"CTRL+F12", "Seleção de caixas."},
        {"CTRL+O", "Mudança de operador(a)."},
        {"CTRL+N", "Emitir NF substituição CF."},
        {"CTRL+F", "Pré-venda."},
        {"CTRL+ALT+G", "Abrir gaveta."},
        {"CTRL+ALT+P", "Produtividade."},
        {"CTRL+ALT+R", "Reimpressão DFe."},
        {"CTRL+D", "Desconto no próximo ítem."},
        {"CTRL+T", "TEF - Administrativo."},
        {"CTRL+P", "Registro de ponto."},
        {"CTRL+ALT+C", "Alterar cor do PDV."},
        {"CTRL+ALT+M", "Monitorar descarga\nde combustível."},
    };
    if (!preVenda) t.removeIf([](const TeclaAjuda& l) { return l.tecla == QLatin1String("CTRL+F"); });
    return t;
}

QList<TeclaAjuda> AjudaComandos::LinhasPagina(int pagina) {
    const QString esc = QStringLiteral("Voltar ao campo \"Código\".");
    switch (pagina) {
    case Automacao:
        return {
            {"", "Selecione o abastecimento desejado e\ntecle ENTER para registrar sua venda."},
            {"", "Utilize a BARRA DE ESPAÇO para sele-\ncionar mais de um abastecimento."},
            {"", "Para LOCALIZAR rapidamente um regis-\ntro, digite o valor desejado."},
            {"R", "Marcar/desmarcar abastecimento como recebido."},
            {"+", "Informações adicionais vinculadas ao abastecimento."},
            {"CTRL+R", "Alternar entre filtro de lista- gem de todos os abasteci- mentos, somente penden- tes e somente recebidos."},
            {"V", "Listar abastecimentos por vendedor responsável."},
            {"TAB", "Alternar a coluna entre data/hora e vendedor responsável."},
        };
    case Campo_Qde:
        return {
            {"", "Informe a quantidade a ser vendida e\ntecle ENTER para registrar."},
            {"V", "Identificar vendedor para este ítem."},
            {"B", "Consultar balança para adquirir peso do produto."},
            {"ESC", esc},
        };
    case Campo_VendedorITEM:
        return {
            {"", "Informe  o  código  do responsável pela\nvenda deste ítem e tecle ENTER para prosseguir."},
            {"ESC", esc},
        };
    case Campo_Total:
        return {
            {"", "Informe o valor total da venda e tecle\nENTER para registrar."},
            {"V", "Identificar vendedor para este ítem."},
            {"ESC", esc},
        };
    case Cupom_CancelarITEM:
        return {
            {"", "CANCELAMENTO DE ÍTEM"},
            {"", "Selecione com as SETAS o ítem que de-\nseja cancelar e tecle ENTER."},
            {"ESC", esc},
            {"+", "Associar característica de produção para o ítem selecionado."},
        };
    default: return {};
    }
}

void AjudaComandos::FormShow(const Sondas& s, const QDate& hoje) {
    luzes_.clear();
    const auto luz = [this](const char* nome, const QString& hint, bool verde) {
        luzes_.append({QString::fromLatin1(nome), hint, verde});
    };
    const QString hintMedicao = s.medicaoAtiva ? "PEMUMedição\rEndereço: " + s.medicaoEndereco + "\r" +
                                                     "Porta TCP: " + QString::number(s.medicaoPorta)
                                               : QStringLiteral("PEMUMedição\rNÃO DISPONÍVEL");
    luz("stRIVEDurevov", hintMedicao, s.medicaoAtiva && s.medicaoReconecta && s.medicaoReconecta());
    luz("stPEMUGerencial", QStringLiteral("Conexão PEMU Gerencial"), s.servidorTCPAtivo && s.servidorTCPAtivo());
    // PEMUWeb runs while it holds its control file open.
    const QString controle = encontreArquivo(s.pastaPrograma, QStringLiteral("PDVNET.CTL"));
    const bool web = QFileInfo::exists(controle) && !ArquivoDisponivel(controle);
    luz("stPEMUWeb",
        web ? "Integração PEMUWeb ativada.\rVersão: " + primeiraLinhaAjuda(s.pastaPrograma, QStringLiteral("PDVNET.VER")) +
                  "\r" + "Maquina: " + primeiraLinhaAjuda(s.pastaPrograma, QStringLiteral("PDVNET_OWNER.CTL"))
            : QStringLiteral("Integração PEMUWeb DESATIVADA"),
        web);
    luz("stBDEServer", QStringLiteral("Conexão servidor PDV"), s.servidorPDV && s.servidorPDV());
    luz("stFBAutomacao", QStringLiteral("Conexão com o banco de dados da automação"), s.bdAutomacao);
    luz("stFBOleo", QStringLiteral("Conexão com o banco de dados da troca de óleo"), s.bdOleo);
    luz("StFBLocal", QStringLiteral("Conexão com o banco de dados LOCAL"), s.bdLocal);
    luz("StFBServer", QStringLiteral("Conexão com o banco de dados SERVIDOR"), s.bdServidor);
    luz("StTMAutomacao", QStringLiteral("Telemetria de dados da automação"), true);

    grandeTotal_ = s.grandeTotalLido ? s.grandeTotal : QStringLiteral("0,00");
    dataVermelha_ = !s.dataLida || !s.dataMovimento.isValid();
    dataMovimento_ = (dataVermelha_ ? hoje : s.dataMovimento).toString(QStringLiteral("dd/MM/yy"));
    reducaoVermelha_ = !s.reducoesLidas;
    numeroReducao_ = QString::number(s.reducoesLidas ? s.reducoes + 1 : 1);
}
