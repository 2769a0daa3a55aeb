#include "app/aberturas_funcionarios.h"

#include "common/arquivo_texto.h"
#include "common/atualizacao_dados.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/dialogs/formularios_status.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "data/records/frmbackupautomatico_main.h"
#include "data/records/frmmanutencao_main.h"
#include "coupon/cupom_registros.h"
#include "coupon/manutencao_cupom.h"
#include "coupon/opn.h"
#include "customers/registry/manutencao_clientes.h"
#include "data/regs_flags.h"
#include "data/records/manutencao.h"
#include "cash/config_caixa.h"
#include "cash/fechamento/exclusividade_fechamento.h"
#include "cash/forms/frmexportacao.h"
#include "exchange/frmatualizacao_estoque.h"
#include "fiscal/zreduction/arquivos_reducaoz.h"
#include "registry/employees/forms/frmfuncionarios_cad.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"
#include "registry/ponto/ponto.h"
#include "registry/produtos/indices_produtos.h"

namespace {

const QString SecaoBackup = QStringLiteral("Backup - Configuracoes");

void registreBackup(const QString& texto) {
    anexeLinha(caminho(frmMain().PastaLog, QStringLiteral("BACKUP.LOG")),
               ReturnDataAtual() + ' ' + ReturnHoraAtual() + " - " + texto);
}

// The employee at the time clock logs in with his code and password.
bool identifiquePonto(FuncionarioPonto& funcionario) {
    const int indice = TfrmSenha_Func::PecaLogin(QStringLiteral("Ponto"));
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    DadosFuncionario f;
    if (indice <= 0 || !cadastro || !cadastro->porIndice(indice, f)) return false;
    funcionario.CodigoPemu = f.CodigoPemu;
    funcionario.Nome = f.Nome;
    return true;
}

}  // namespace

void InstaleDialogosFuncionarios() {
    InstaleCadastroFuncionarios();
    InstaleJanelaProcessamentoPadrao();
    InstaleIdentificacaoPonto(&identifiquePonto);
}

ReparosManutencao ReparosManutencaoDaEstacao() {
    return {
        {1,
         [] {
             ReescrevaArquivoProdutosCupons();
             ReescrevaArquivoCupons();
         }},
        {2,
         [] {
             RecrieIndiceCupons();
             RecrieIndiceDataCupons();
         }},
        {3, [] { RecrieArquivosConsumoPlaca(); }},
        // The three customer indexes.
        {20, [] { RecrieIndicesClientes(); }},
        {21, [] { ReorganizeArquivosProdutos(); }},
        // The Z register's date index, with every record's check value recomputed.
        {22,
         [] {
             if (!RecrieIndiceReducaoZ())
                 MostreErro(QStringLiteral("Erro em disco ao criar arquivo REDUCAOZ.IDX! Verifique o espaço disponível!"));
         }},
    };
}

bool LibereOpcao(int16_t opcao) {
    const int indice = TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Acesso restrito"), opcao);
    if (indice <= 0) return false;
    QString nome;
    ReturnNomeFuncionario_ByIndex(indice, nome);
    frmMain().UsuarioIdentificado = nome;
    return true;
}

void AbraFuncionarios() {
    QStringList config;
    CarregueConfigINI(config);
    if (LeiaINI(QStringLiteral("Sistema - Configuracoes Gerais"), QStringLiteral("PedirSenhaAcessoCadastros"), config) ==
            QLatin1String("S") &&
        TfrmSenha_Func::PecaAcessoOpcao(QStringLiteral("Acesso ao cadastro de funcionários"), 24) <= 0)
        return;
    CadastroFuncionariosTela c;
    c.PossuiRetaguarda = configCaixa().CadastrosSomenteGerencial;
    c.BloquearEdicaoCaixaAberto = configCaixa().EdicaoExigeCaixasEncerrados;
    c.CaixasAbertos = [] { return !frmMain().CaixasAbertos().isEmpty(); };
    AbraCadastroFuncionarios(c);
}

void AbraManutencao() {
    // The repairs rewrite files every terminal shares: never in stand-alone mode, under a sale of
    // another terminal or while some station closes a register.
    if (frmMain().ModoStandAlone) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ATENÇÃO - MODO STAND ALONE"));
        return;
    }
    if (!LibereOpcao(19)) return;
    if (CupomAbertoEmOutroPDV()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Existe(m) venda(s) sendo realizada(s) neste momento "
                                                           "impossibilitando a execução deste procedimento!"));
        return;
    }
    // The closings' flags live in the server database; one that cannot be read may hide a closing.
    if (frmMain().BDServerConectado &&
        FLAGS_ExisteComPrefixo(QStringLiteral("FECHAMENTO_CAIXA=")) != FlagsPrefixo::Nenhuma) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("A reorganização dos dados não será realizada pois existe "
                                                           "um caixa em fechamento neste momento!"));
        return;
    }
    TfrmManutencao_Main::ListarOpcoes(ReparosManutencaoDaEstacao());
}

void AbraExportacaoCaixas() {
    QStringList config;
    CarregueConfigINI(config);
    if (LeiaINI(QStringLiteral("Sistema - Opcoes de Acessibilidade"), QStringLiteral("PedirSenhaExportarCaixas"),
                config) == QLatin1String("S") &&
        !LibereOpcao(18))
        return;
    TfrmExportacao::ExibaExportacao();
}

void AbraAtualizacaoEstoque() {
    EstadoMain& e = frmMain();
    if (e.ModoStandAlone) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("ATENÇÃO - MODO STAND ALONE"));
        return;
    }
    QStringList config;
    CarregueConfigINI(config);
    if (LeiaINI(QStringLiteral("Sistema - Opcoes de Acessibilidade"), QStringLiteral("PedirSenhaAtualizacaoEstoque"),
                config) == QLatin1String("S") &&
        !LibereOpcao(15))
        return;
    // The update rewrites the stock and balances a sale or a closing elsewhere is reading.
    if (CupomAbertoEmOutroPDV()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Existe(m) venda(s) sendo realizada(s) neste momento "
                                                           "impossibilitando a execução deste procedimento!"));
        return;
    }
    if (TurnoEmFechamento() > 0) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Atualização de estoque/saldo não será realizada pois existe "
                                                           "um caixa em fechamento neste momento!"));
        return;
    }
    QString motivo;
    OpcoesTravaRede trava;
    trava.motivo = &motivo;
    if (!TravarAtualizacaoDados(trava)) {
        TfrmMyTimerDialog::MostreInformacao(
            QStringLiteral("Atualização de dados em andamento em outra estação (%1)!").arg(motivo));
        return;
    }
    TfrmAtualizacaoEstoque::ExibaAtualizacao();
    LiberarAtualizacaoDados();
}

ConfiguracaoBackup LeiaConfiguracaoBackup(const QStringList& config) {
    ConfiguracaoBackup c;
    c.realizar = LeiaINI(SecaoBackup, QStringLiteral("Realizar backup automatico"), config) == u"S";
    c.perguntar = LeiaINI(SecaoBackup, QStringLiteral("Perguntar antes do backup"), config) != u"N";
    for (const char* chave : {"Caminho do backup 1", "Caminho do backup 2"}) {
        // As the file spells it; a folder named in other capitals is still found.
        const QString destino = LeiaINIOriginal(SecaoBackup, QLatin1String(chave), config);
        if (!destino.isEmpty()) c.destinos << encontreArquivo(destino);
    }
    return c;
}

void PerguntarBackup() {
    QStringList config;
    if (!CarregueConfigINI(config)) return;
    const ConfiguracaoBackup c = LeiaConfiguracaoBackup(config);
    if (!c.realizar) return;
    if (c.perguntar &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("Backup"),
                                         QStringLiteral("Deseja realizar o BACKUP dos arquivos do sistema?"),
                                         bdSim | bdNao, mrYes, 0, 0, 0) != mrYes)
        return;
    registreBackup("INICIO DO BACKUP: " + c.destinos.join(QStringLiteral("; ")));
    TfrmBackupAutomatico_Main::Executar(c.destinos);
    registreBackup(QStringLiteral("FIM DO BACKUP"));
}
