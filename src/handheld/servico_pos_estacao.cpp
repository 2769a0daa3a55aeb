#include "handheld/servico_pos_estacao.h"

#include "common/config_ini.h"
#include "common/estado.h"
#include "common/opcoes_retaguarda.h"
#include "common/mensagens.h"
#include "data/bd.h"
#include "data/bdaut.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <memory>

namespace {

std::unique_ptr<ServidorPOS>& servidor() {
    static std::unique_ptr<ServidorPOS> s;
    return s;
}

// The reason of the last failure told to the person running the server: a retry failing the same
// way says nothing again.
QString& falhaDita() {
    static QString f;
    return f;
}

void digaFalha(const QString& motivo, QString* aviso) {
    if (motivo == falhaDita()) return;
    falhaDita() = motivo;
    if (aviso) *aviso = QStringLiteral("Servidor dos POSs (terminais) não iniciado: ") + motivo;
}

void digaRetomada(quint16 porta, QString* aviso) {
    if (falhaDita().isEmpty()) return;
    falhaDita().clear();
    if (aviso) *aviso = QStringLiteral("Servidor dos POSs (terminais) iniciado na porta TCP ") + QString::number(porta);
}

// CONFIG.INI [PDV Server] PortaPOS=: another port where 7077 is taken on the machine.
quint16 PortaPOSEstacao() {
    QStringList ini;
    CarregueConfigINI(ini);
    const QString texto = LeiaINIOriginal(QStringLiteral("PDV Server"), QStringLiteral("PortaPOS"), ini).trimmed();
    bool ok = false;
    const int porta = texto.toInt(&ok);
    if (ok && porta > 0 && porta <= 65535) return static_cast<quint16>(porta);
    if (!texto.isEmpty())
        frmMain().SystemLog(QStringLiteral("CONFIG.INI [PDV Server] PortaPOS inválida (") + texto +
                            QStringLiteral("): porta ") + QString::number(ServidorPOS::PortaPadrao));
    return ServidorPOS::PortaPadrao;
}

}  // namespace

QByteArray SegredoPontePOS() {
    const QString caminho = QDir(frmMain().PastaDados).filePath(QLatin1String(ArquivoSegredoPontePOS));
    QFile f(caminho);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().trimmed();
    }
    QByteArray bruto(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bruto.data()),
                                         reinterpret_cast<quint32*>(bruto.data() + bruto.size()));
    const QByteArray segredo = bruto.toHex();
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {};
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(segredo + '\n') != segredo.size() + 1) return {};
    return segredo;
}

namespace {
bool TemDigito(const QString& texto) {
    for (QChar c : texto)
        if (c.isDigit()) return true;
    return false;
}
}  // namespace

bool ServicoPOSConfigurado() {
    return TemDigito(LeiaConfigPOS(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"))).EnderecoServidorPHP);
}

bool ParametrosPOSEstacao(ServidorPOS::Parametros& p, QString& motivo) {
    const EstadoMain& e = frmMain();
    const QStringList opcoes = LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU"));
    p.config = LeiaConfigPOS(opcoes);
    if (!TemDigito(p.config.EnderecoServidorPHP)) {
        motivo = QStringLiteral("NÃO CONFIGURADO PEMUGAS");
        return false;
    }
    p.mensagemServicoInativo = VerifiqueConfiguracaoPOS(LeiaFormasPOS(opcoes));
    p.config.NomeEmpresa = e.NomeFantasia;
    p.config.CNPJEmpresa = e.CNPJ;
    p.config.RazaoSocialEmpresa = e.RazaoSocial;
    p.config.CidadeEmpresa = e.Cidade;
    p.config.UFEmpresa = e.UF;
    p.config.VersaoSistema = e.VersaoSistema;
    p.hostsPonte = ServidorPOS::HostsDoEndereco(p.config.EnderecoServidorPHP);
    p.porta = PortaPOSEstacao();
    p.segredoPonte = SegredoPontePOS();
    p.arquivoSequencias = QDir(frmMain().PastaDados).filePath(QLatin1String(ArquivoSequenciasPontePOS));
    if (p.segredoPonte.isEmpty()) {
        motivo = QStringLiteral("sem o segredo da ponte (") + QLatin1String(ArquivoSegredoPontePOS) + QLatin1Char(')');
        return false;
    }
    p.bancoServidor = BD().IB_ConnectionSERVER.BancoDados;
    p.usuarioBanco = BD().IB_ConnectionSERVER.Usuario;
    p.senhaBanco = BD().IB_ConnectionSERVER.Senha;
    if (!BD().FB_ConexaoAUTValida() && !BD().FB_IniciarBancoAUT(false)) {
        MostreMensagem(QStringLiteral("Erro ao conectar PEMUPDV ao PEMUAutomação para utilização do VERUZID!"));
        motivo = QStringLiteral("sem o banco da automação");
        return false;
    }
    p.bancoAutomacao = BD().IB_ConnectionAUT.BancoDados;
    p.usuarioAutomacao = BD().IB_ConnectionAUT.Usuario;
    p.senhaAutomacao = BD().IB_ConnectionAUT.Senha;
    p.config.BicosDebitoDinheiro = &BicosPOSEstacao();
    p.config.Precos = &PrecosPOSEstacao();
    p.config.ArquivoFrota = QDir(e.PastaPrograma).filePath(QStringLiteral("POSFROTA.ON"));
    // The wallet as the settings were read at start (and by the last data update).
    p.config.Carteira = CarteiraPOSDaEstacao();
    p.config.CarteiraDigitalAtiva = p.config.Carteira && p.config.Carteira->ativa;
    p.painel = &PainelPOSEstacao();
    return true;
}

bool InicieServicoPOSEstacao(QString& status, QString* aviso) {
    ServidorPOS::Parametros p;
    QString motivo;
    if (!ParametrosPOSEstacao(p, motivo)) {
        status = motivo;
        return false;
    }
    PareServicoPOSEstacao();
    falhaDita().clear();
    servidor() = std::make_unique<ServidorPOS>(p);
    if (!servidor()->inicie(motivo)) {
        frmMain().SystemLog(QStringLiteral("Servidor dos POSs não iniciado: ") + motivo);
        digaFalha(motivo, aviso);
        status = QStringLiteral("DESCONECTADO");
        return false;
    }
    status = QStringLiteral("CONECTADO");
    // No terminal holds a fueling across a restart of the service.
    TBDAut::instancia().LiberarSelecoesPDV(TBDAut::TodosPOS);
    return true;
}

bool VerifiqueServicoPOSEstacao(QString& status, QString* aviso) {
    if (!servidor()) return false;
    if (!servidor()->ativo()) {
        status = QStringLiteral("DESCONECTADO");
        QString motivo;
        if (!servidor()->inicie(motivo)) {
            digaFalha(motivo, aviso);
            return false;
        }
        digaRetomada(servidor()->porta(), aviso);
    }
    status = QStringLiteral("CONECTADO");
    servidor()->completePagamentosPendentes();
    return true;
}

void PareServicoPOSEstacao() {
    if (!servidor()) return;
    servidor()->pare();
    servidor().reset();
    TBDAut::instancia().LiberarSelecoesPDV(TBDAut::TodosPOS);
}

BicosPOS& BicosPOSEstacao() {
    static BicosPOS bicos;
    return bicos;
}

void AtualizeBicosPOSEstacao() {
    BicosPOSEstacao().AtualizeBicosPOS(QDir(frmMain().PastaShare).filePath(QStringLiteral("BICOS.PEMU")));
}

PrecosEspeciaisPOS& PrecosPOSEstacao() {
    static PrecosEspeciaisPOS precos;
    return precos;
}

void AtualizePrecosPOSEstacao() {
    const ConfigPOS c = LeiaConfigPOS(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")));
    PrecosPOSEstacao().AtualizePrecosEspeciaisBicos(c.PrecoEspecialDebito, c.PrecoEspecialCredito);
}

PainelPOS& PainelPOSEstacao() {
    static PainelPOS painel;
    return painel;
}

QString LibereReservasLinhaPOS(int linha) {
    const QString chave = PainelPOSEstacao().terminalDaLinha(linha);
    if (chave.isEmpty()) return {};
    TBDAut::instancia().LiberarSelecoesPDV(CodigoReservaPOS(chave).toInt());
    return QStringLiteral("Abastecimentos bloqueados pelo POS ") + chave + QStringLiteral(" liberados!");
}
