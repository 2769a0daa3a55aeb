// The settings, the library's configuration and the messages of the library's result codes.
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "payment/tef/clisitef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "printers/impfiscal.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::function<void(int)>& pausa() {
    static std::function<void(int)> p;
    return p;
}

// The printer's answer to "was this coupon completed": no fiscal coupon open and its counter at
// or past the document. Without a printer nobody can tell.
int vendaConcluidaNaImpressora(int32_t documento) {
    const EstadoMain& e = frmMain();
    if (documento <= 0 || e.PortaECF <= 0 || e.ModoDFe()) return -1;
    QString coo;
    bool aberto = false;
    if (ImpFiscal_NumeroCupom(uint16_t(e.PortaECF), coo) != 0) return -1;
    if (ImpFiscal_CupomFiscalAberto(uint16_t(e.PortaECF), aberto) != 0) return -1;
    const int32_t atual = TextoToInteiro(coo);
    if (aberto && atual == documento) return 0;
    return atual >= documento ? 1 : 0;
}

void passo(const QString& texto) {
    if (frmMain().DebugTransacaoSitef) frmMain().SystemLog(QStringLiteral("Passo: ") + texto);
}

}  // namespace

ServicosTEFDedicada ServicosTEFDedicadaPadrao() {
    ServicosTEFDedicada n;
    n.proximaSequencia = [] { return BD().FB_ProximoGenIDServidor(QStringLiteral("SITEF_TRANSSEQ_G1")); };
    n.produtosDocumento = [] { return QStringList(); };
    n.combustiveisVendidos = [](int) { return QString(); };
    n.habiliteTelas = [](bool) {};
    n.entregueDadosCartao = [](int32_t, const QString&, const QString&) {};
    n.mostreArquivo = [](const QString& arquivo) {
        QStringList linhas;
        if (CarregueArquivoTexto(arquivo, linhas)) TfrmTEFDedicada_ShowMemo::Execute(linhas.join('\n'));
    };
    n.vendaConcluida = vendaConcluidaNaImpressora;
    return n;
}

ServicosTEFDedicada& servicosTEFDedicada() {
    static ServicosTEFDedicada s = ServicosTEFDedicadaPadrao();
    return s;
}

void instalePausaTEF(std::function<void(int)> p) { pausa() = std::move(p); }

void PausaTEF(int milissegundos) {
    if (pausa()) pausa()(milissegundos);
    else AguardeMilissegundos(milissegundos);
}

int TfrmTEFDedicada_Main::LeiaConfiguracaoSITEF() {
    EstadoMain& e = frmMain();
    ConfiguracaoTEF& c = configuracaoTEF();
    const QString arquivo = encontreArquivo(e.PastaPrograma, QStringLiteral("SITEF.INI"));
    QStringList linhas;
    if (!CarregueArquivoTexto(arquivo, linhas) || linhas.join(QString()).trimmed().isEmpty()) return 0;
    // Keys at the start of a line, any case; ";" starts a comment; values trimmed, in capitals.
    const auto valor = [&linhas](const QString& chave) {
        for (const QString& l : linhas) {
            const QString semComentario = l.section(';', 0, 0);
            if (!semComentario.trimmed().startsWith(chave, Qt::CaseInsensitive)) continue;
            const int igual = int(semComentario.indexOf('='));
            if (igual < 0) continue;
            return semComentario.mid(igual + 1).trimmed().toUpper();
        }
        return QString();
    };
    if (!e.TEFDedicadaAtiva) {
        c.SitefIniLido = true;
        c.SITEF_EnderecoIP = valor(QStringLiteral("ENDERECO IP")).toLower().left(100);
        c.SITEF_CodigoLoja = valor(QStringLiteral("CODIGO DA LOJA")).left(8);
        c.SITEF_NumeroTerminal = valor(QStringLiteral("NUMERO DO TERMINAL")).left(8);
        e.TEFDedicadaAtiva = valor(QStringLiteral("ATIVO")).startsWith('S');
    }
    if (!e.TEFDedicadaAtiva) return 0;
    const struct {
        const QString& valor;
        const char* chave;
    } obrigatorias[] = {{c.SITEF_EnderecoIP, "ENDERECO IP"},
                        {c.SITEF_CodigoLoja, "CODIGO DA LOJA"},
                        {c.SITEF_NumeroTerminal, "NUMERO DO TERMINAL"}};
    for (const auto& o : obrigatorias) {
        if (!o.valor.isEmpty()) continue;
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rConfiguração \"") + QString::fromLatin1(o.chave) +
                         QStringLiteral("\" NÃO encontrada no arquivo \"") + e.PastaPrograma +
                         QStringLiteral("SITEF.INI\".\rOpção de TEF Dedicada DESABILITADA!"));
        return 0;
    }
    return 1;
}

bool TfrmTEFDedicada_Main::ValideNumeroTerminal(QString& terminal) {
    bool numero = false;
    const qint64 n = terminal.toLongLong(&numero);
    if (numero && SoDigitos(terminal) && n <= 999999) terminal = QStringLiteral("PV") + IntToStrZeros(6, n);
    const QString digitos = ReturnSoDigitos(terminal);
    const int valorDigitos = digitos.isEmpty() ? 0 : digitos.toInt();
    const bool valido = terminal.size() == 8 && terminal[0].isLetter() && terminal[1].isLetter() &&
                        SoDigitos(terminal.mid(2)) && !(valorDigitos >= 900 && valorDigitos <= 999);
    if (!valido)
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("O número do terminal deve estar no formato PVnnnnnn, onde nnnnnn "
                                             "corresponde a 6 dígitos quaisquer e\r\rdesde que o número resultante "
                                             "não sobreponha a faixa 000900 a 000999 que é reservada para uso pelo SiTef"),
                              mtWarning, 0, mrOk, mbOK);
    return valido;
}

int TfrmTEFDedicada_Main::SITEF_ConfiguraIntSiTefInterativo(const QString& endereco, const QString& loja, int,
                                                           const QString& terminal) {
    const EstadoMain& e = frmMain();
    ConfiguracaoTEF& c = configuracaoTEF();
    const QString antes = c.SITEF_NumeroTerminal;
    c.SITEF_NumeroTerminal = QStringLiteral("PV") + IntToStrZeros(6, e.NumeroPDV);
    passo(QStringLiteral("1 terminal ") + antes + QStringLiteral(" -> ") + c.SITEF_NumeroTerminal);
    if (e.NumeroPDV >= 900) {
        MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("ATENÇÃO\r\rO número deste TERMINAL (") + c.SITEF_NumeroTerminal +
                                  QStringLiteral(") NÃO pode ser utilizado para transações SITEF. A faixa permitida "
                                                 "para o número de TERMINAL é de 1 a 899. Reconfigure o PDV para que "
                                                 "seu número de identificação esteja dentro desta faixa."),
                              mtWarning, 0, mrOk, mbOK);
        return ResultadoTEFDedicada::TerminalReservado;
    }
    if (c.SITEF_ConfiguraIntSiTefInterativo_JaInicalizado) return 0;
    const QString adicionais = QStringLiteral("[ParmsClient=1=") + ReturnSoDigitos(e.CNPJ) + QStringLiteral(";2=") +
                               ReturnSoDigitos(QString::fromLatin1(CNPJFabricanteSoftware)) + ']';
    const bool semParametros = QFileInfo::exists(encontreArquivo(e.PastaPrograma, QStringLiteral("ParmsClient.off")));
    const int r = semParametros ? cliSiTef().ConfiguraIntSiTefInterativo(endereco, loja, terminal, 0)
                                : cliSiTef().ConfiguraIntSiTefInterativoEx(endereco, loja, terminal, 0, adicionais);
    passo(QStringLiteral("4 ConfiguraIntSiTefInterativo") + (semParametros ? QString() : QStringLiteral("Ex")) +
          QStringLiteral(" -> ") + QString::number(r));
    if (r == 0) c.SITEF_ConfiguraIntSiTefInterativo_JaInicalizado = true;
    return r;
}

int TfrmTEFDedicada_Main::MensagemErroConfiguracao(int resultado) {
    if (resultado == 0) return resultado;
    QString texto;
    switch (resultado) {
    case 1:
        texto = QStringLiteral("Endereço IP inválido ou NÃO resolvido!\r1. Verifique as configurações do sistema.\r"
                               "2. Verifique as conexões de rede.");
        break;
    case 2: texto = QStringLiteral("Código da loja inválido!"); break;
    case 3: texto = QStringLiteral("Código de terminal inválido!"); break;
    case 6: texto = QStringLiteral("Erro na inicialização do TCP/IP."); break;
    case 7: texto = QStringLiteral("Falta de memória!"); break;
    case 8: texto = QStringLiteral("CliSitef NÃO ENCONTRADO ou com problemas!"); break;
    case 9: texto = QStringLiteral("Configuração de servidores SiTef foi excedida."); break;
    case 10: texto = QStringLiteral("Erro de acesso na pasta CliSiTef (possível falta de permissão para escrita)."); break;
    case 11: texto = QStringLiteral("Dados inválidos passados pela automação."); break;
    case 12: texto = QStringLiteral("Caminho DLL inválido (o caminho completo das bibliotecas está muito grande)."); break;
    default: texto = QStringLiteral("ERRO ") + QString::number(resultado) + QStringLiteral(" na função."); break;
    }
    EmitaBipe();
    TEFDedicadaStatus(texto);
    MostreErroTitulo(QStringLiteral("SiTEF - ConfiguraIntSitefInterativo"), texto);
    return resultado;
}

int TfrmTEFDedicada_Main::MensagemErroFuncao(int resultado) {
    if (resultado == 0 || resultado == 10000) return resultado;
    QString texto;
    if (resultado > 0) {
        texto = QStringLiteral("Transação NÃO CONCLUIDA!");
    } else {
        switch (resultado) {
        case -1: texto = QStringLiteral("Módulo NÃO inicializado!"); break;
        case -2: texto = QStringLiteral("Operação cancelada pelo operador!"); break;
        case -3: texto = QStringLiteral("Serviço NÃO disponível!"); break;
        case -4: texto = QStringLiteral("Falta de memória para executar a função."); break;
        case -5: texto = QStringLiteral("Sem comunicação com o SiTEF!"); break;
        case -6: texto = QStringLiteral("Operação cancelada pelo usuário (no pinpad)."); break;
        case -7:
        case -42: texto = QStringLiteral("Reservado."); break;
        case -8:
            texto = QStringLiteral("A CliSiTef não possui a implementação da função necessária, provavelmente está "
                                   "desatualizada (a CliSiTefI é mais recente).");
            break;
        case -9:
            texto = QStringLiteral("A automação chamou a rotina ContinuaFuncaoSiTefInterativo sem antes iniciar uma "
                                   "função iterativa.");
            break;
        case -10: texto = QStringLiteral("Algum parâmetro obrigatório não foi passado pela automação comercial."); break;
        case -12:
            texto = QStringLiteral("Erro na execução da rotina iterativa. Provavelmente o processo iterativo anterior não "
                                   "foi executado até o final (enquanto o retorno for igual a 10000).");
            break;
        case -13:
            texto = QStringLiteral("Documento fiscal não encontrado nos registros da CliSiTef. Retornado em funções de "
                                   "consulta tais como ObtemQuantidadeTransaçõesPendentes.");
            break;
        case -15: texto = QStringLiteral("Operação cancelada pela automação comercial."); break;
        case -20: texto = QStringLiteral("Parâmetro inválido passado para a função."); break;
        case -21:
            texto = QStringLiteral("Utilizada uma palavra proibida, por exemplo SENHA, para coletar dados em aberto no "
                                   "pinpad. Por exemplo na função ObtemDadoPinpadDiretoEx.");
            break;
        case -25: texto = QStringLiteral("Erro no Correspondente Bancário: Deve realizar sangria"); break;
        case -30:
            texto = QStringLiteral("Erro de acesso ao arquivo. Certifique-se que o usuário que roda a aplicação tem "
                                   "direitos de leitura/escrita.");
            break;
        case -40: texto = QStringLiteral("Transação negada pelo servidor SiTef."); break;
        case -41: texto = QStringLiteral("Dados inválidos."); break;
        case -43: texto = QStringLiteral("Problema na execução de alguma das rotinas no pinpad"); break;
        case -50: texto = QStringLiteral("Transação não segura."); break;
        case -100: texto = QStringLiteral("Erro interno do módulo"); break;
        default: texto = QStringLiteral("Erros detectados internamente pela rotina."); break;
        }
    }
    EmitaBipe();
    TEFDedicadaStatus(texto);
    MostreErroTitulo(QStringLiteral("SiTEF - IniciaFuncaoSiTefInterativo"), texto);
    return resultado;
}
