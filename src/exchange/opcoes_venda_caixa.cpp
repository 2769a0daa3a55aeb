#include "exchange/opcoes_venda_caixa.h"

#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/texto.h"

#include <QFileInfo>

namespace {

template <class Grupo>
Grupo& grupo() {
    static Grupo g;
    return g;
}

}  // namespace

OpcoesRessuprimento& opcoesRessuprimento() { return grupo<OpcoesRessuprimento>(); }
OpcoesNotaManual& opcoesNotaManual() { return grupo<OpcoesNotaManual>(); }
OpcoesCupomTroco& opcoesCupomTroco() { return grupo<OpcoesCupomTroco>(); }
OpcoesColetaBiometrica& opcoesColetaBiometrica() { return grupo<OpcoesColetaBiometrica>(); }
OpcoesIdentificacaoCartao& opcoesIdentificacaoCartao() { return grupo<OpcoesIdentificacaoCartao>(); }
OpcoesValeCliente& opcoesValeCliente() { return grupo<OpcoesValeCliente>(); }
OpcoesMixRetaguarda& opcoesMix() { return grupo<OpcoesMixRetaguarda>(); }
GruposSemEstoque& gruposSemEstoque() { return grupo<GruposSemEstoque>(); }
OpcoesDotzRetaguarda& opcoesDotzRetaguarda() { return grupo<OpcoesDotzRetaguarda>(); }
OpcoesClubPetroRetaguarda& opcoesClubPetroRetaguarda() { return grupo<OpcoesClubPetroRetaguarda>(); }

namespace {

QStringList lidasVendaCaixa(const char* nome) {
    const LeituraOpcoes l = CarregueArquivoOpcoes(QString::fromLatin1(nome));
    return l.lido() ? l.linhas : QStringList();
}

struct ChavesVendaCaixa {
    const QStringList& linhas;
    QString operator()(const char* chave) const { return ValorOpcao(linhas, QString::fromLatin1(chave)); }
};

// The saved copies of the manual invoice's files: check-lined with the option pair, read in place.
constexpr ArquivoOpcoes CopiaNotaManual{"WC6169045.DAT", nullptr, TomadaOpcoes::Nenhuma, ParOpcoes::Opcoes, false, false};

QStringList linhasNotaManual(const QString& nome, bool daShare) {
    const EstadoMain& e = frmMain();
    const QString salva = caminho(e.PastaPDV, nome + QStringLiteral(".DAT"));
    if (daShare) {
        const ArquivoOpcoes& a = *ArquivoOpcoesPorNome(nome + QStringLiteral(".PEMU"));
        const LeituraOpcoes l = LeiaArquivoOpcoes(a, caminho(e.PastaShare, nome + QStringLiteral(".PEMU")));
        // A file that fails leaves the saved copy in place; one that passes replaces it whole.
        if (l.lido()) {
            GraveArquivoOpcoes(CopiaNotaManual, salva, l.linhas);
            return l.linhas;
        }
    }
    return LeiaArquivoOpcoes(CopiaNotaManual, salva).linhas;
}

}  // namespace

void CarregueTabelaWC6169053() {
    OpcoesRessuprimento& o = opcoesRessuprimento();
    o = OpcoesRessuprimento();
    const QStringList l = lidasVendaCaixa("WC6169053.PEMU");
    if (l.size() > 0) o.MedicaoNoFechamento = OpcaoIgualT(l[0]);
    if (l.size() > 1) o.ChaveNFeObrigatoria = OpcaoIgualT(l[1]);
    if (l.size() > 2) o.PedidoObrigatorio = OpcaoIgualT(l[2]);
    if (l.size() > 3) o.EnvioAtivo = OpcaoIgualT(l[3]);
    if (l.size() > 4) o.Token = l[4];
    if (l.size() > 5) o.IntervaloMinutos = int(OpcaoInteiro(l[5]));
}

void CarregueTabelaWC6169045(bool daShare) {
    OpcoesNotaManual& o = opcoesNotaManual();
    o = OpcoesNotaManual();
    const QStringList l = linhasNotaManual(QStringLiteral("WC6169045"), daShare);
    if (l.size() >= 9) {
        o.SenhaAcesso = OpcaoTF(l[0]);
        o.SenhaEspecialAcesso = l[1].left(10);
        o.MaximoItens = int(OpcaoInteiro(l[2]));
        o.ValorMaximoItem = OpcaoValor(l[3]);
        o.SomenteFuncionariosAutorizados = OpcaoTF(l[4]);
        o.NumeroEditavel = OpcaoTF(l[5]);
        o.DataEditavel = OpcaoTF(l[6]);
        o.SenhaAlteracao = OpcaoTF(l[7]);
        o.SenhaEspecialAlteracao = l[8].left(10);
        if (l.size() > 10) {
            o.AbrirCaixaEmContingencia = OpcaoTF(l[9]);
            o.FecharCaixaEmContingencia = OpcaoTF(l[10]);
        }
    }
    o.FuncionariosAutorizados = linhasNotaManual(QStringLiteral("WC6169045_4"), daShare);
}

void CarregueOpcoesCupomTroco(QStringList& lista) {
    lista = lidasVendaCaixa("WC6169056.PEMU");
    opcoesCupomTroco().Ativo = OpcaoIgualT(ValorOpcao(lista, QStringLiteral("ATIVO=")));
}

void CarregueOpcaoColetaBiometrica(QStringList& lista) {
    lista = lidasVendaCaixa("WC6169049.PEMU");
    opcoesColetaBiometrica().ColetaNoPDV = OpcaoIgualT(ValorOpcao(lista, QStringLiteral("HABILITAR_COLETA_PDV=")));
}

void CarregueOpcoesIdentificacaoCartao() {
    OpcoesIdentificacaoCartao& o = opcoesIdentificacaoCartao();
    o = OpcoesIdentificacaoCartao();
    const QStringList l = lidasVendaCaixa("WC6169058.PEMU");
    if (l.isEmpty()) return;
    const ChavesVendaCaixa v{l};
    const QString campo = TireEspacos(v("CAMPO_IDENTIFICACAO_PDV="));
    if (campo == u"0" || campo == u"1" || campo == u"2") o.CampoIdentificacao = campo.toInt();
    o.Desabilitar = OpcaoTF(v("DESABILITAR_IDENTIFICAO_DA_TRANSACAO_CARTAO="));
    o.FormasSemIdentificacao = v("FORMAS_PG_PARA_NAO_DENTIFICAR_NA_TRANSACAO_CARTAO=").left(255);
}

void CarregueOpcoesValeCliente() {
    OpcoesValeCliente& o = opcoesValeCliente();
    o = OpcoesValeCliente();
    const QStringList l = lidasVendaCaixa("WC616964.PEMU");
    if (l.isEmpty()) return;
    const ChavesVendaCaixa v{l};
    const int64_t tempo = OpcaoInteiro(v("TEMPO_BLOQUEIO_EMISSAO_VALECLIENTE="));
    if (tempo > 0) o.TempoBloqueio = int(tempo);
    const QString senha = TireEspacos(v("SENHA_DESBLOQUEIO_EMISSAO_VALECLIENTE="));
    if (!senha.isEmpty()) o.SenhaDesbloqueio = DesembaralheValorCodigo(senha);
    o.BloqueioAtivo = o.TempoBloqueio > 0 && !TireEspacos(o.SenhaDesbloqueio).isEmpty();
    const QString limitar = TireEspacos(v("LIMITAR_QUANTIDADE_ABASTECIMENTOS_VALECLIENTE="));
    if (!limitar.isEmpty()) o.LimitarAbastecimentos = OpcaoTF(limitar);
    const QString maximo = TireEspacos(v("QUANTIDADE_MAXIMA_ABASTECIMENTOS_VALECLIENTE="));
    if (!maximo.isEmpty() && OpcaoInteiro(maximo) > 0) o.MaximoAbastecimentos = int(OpcaoInteiro(maximo));
}

void CarregueOpcoesMix() {
    OpcoesMixRetaguarda& o = opcoesMix();
    o.DescricaoBase.clear();
    o.DescricaoDestacado.clear();
    o.ValoresEmReais = true;
    if (const QStringList l = lidasVendaCaixa("WC616988_GERAL.PEMU"); !l.isEmpty())
        o.ValoresEmReais = OpcaoTF(ValorOpcao(l, QStringLiteral("OP88_APRESENTAR_VALORES_EM_REAIS_NA_TELA_MIX=")));
    if (const QStringList l = lidasVendaCaixa("WC616988_BASE.PEMU"); !l.isEmpty()) {
        o.IndicesBase = ValorOpcao(l, QStringLiteral("OP88_INDICES_COMBUSTIVEIS_BASE="));
        o.DescricaoBase = ValorOpcao(l, QStringLiteral("OP88_DESCRICAO_COMBUSTIVEL_BASE="));
    }
    if (const QStringList l = lidasVendaCaixa("WC616988_DESTACADO.PEMU"); !l.isEmpty()) {
        o.IndicesDestacado = ValorOpcao(l, QStringLiteral("OP88_INDICES_COMBUSTIVEIS_DESTACADO="));
        o.DescricaoDestacado = ValorOpcao(l, QStringLiteral("OP88_DESCRICAO_COMBUSTIVEL_DESTACADO="));
    }
    // Only its existence counts.
    if (QFileInfo::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("WC616988_VALORES_LITROS.PEMU"))))
        o.ValoresEmReais = false;
}

void CarregueGruposSemEstoque() {
    const QStringList l = lidasVendaCaixa("WC616988_GRUPOS_EXCECAO.PEMU");
    if (l.isEmpty()) return;
    GruposSemEstoque& g = gruposSemEstoque();
    const ChavesVendaCaixa v{l};
    g.Ativo = OpcaoTF(v("OP88_NAO_PROCESSAR_ESTOQUE_GRUPOS_PRODUTOS_VENDAPDV="));
    g.Grupos.clear();
    const QString grupos = v("OP88_LISTA_GRUPOS_PRODUTOS_NAO_PROCESSAR_ESTOQUE_VENDAPDV=");
    if (!grupos.isEmpty()) {
        SepareCampos(DelimitadorCampos, grupos, g.Grupos);
        g.Grupos.removeAll(QString());
    }
}

bool CarregueOpcoesDotzRetaguarda() {
    OpcoesDotzRetaguarda& o = opcoesDotzRetaguarda();
    const QString codigo = o.CodigoPromocao;
    o = OpcoesDotzRetaguarda();
    o.CodigoPromocao = codigo;
    if (frmMain().ModoStandAlone) return false;
    const QStringList l = lidasVendaCaixa("WC6169077.PEMU");
    if (l.isEmpty()) return false;
    const ChavesVendaCaixa v{l};
    o.Ativo = OpcaoIgualT(v("OP77_DOTz_Ativo="));
    o.PontosPorReal = OpcaoValor(v("OP77_DOTz_RegraPontoPorReal="));
    o.CodigoPromocao = v("OP77_DOTz_CodigoDaPromocao=").left(10);
    o.SemPontosCorrentistas = OpcaoIgualT(v("OP77_DOTz_Auditoria_NaoPermitirPontuacaoDeCorrentistas="));
    o.MaximoPontosTransacao = int(OpcaoInteiro(v("OP77_DOTz_Auditoria_PontuacaoMaximaPorTransacao=")));
    return true;
}

bool CarregueOpcoesClubPetroRetaguarda() {
    OpcoesClubPetroRetaguarda& o = opcoesClubPetroRetaguarda();
    o = OpcoesClubPetroRetaguarda();
    const QStringList l = lidasVendaCaixa("WC6169095.PEMU");
    if (l.isEmpty()) return false;
    const ChavesVendaCaixa v{l};
    o.Ativa = OpcaoTF(v("OP95_Integracao_ClubPetro_Ativada="));
    o.Codigo = OpcaoInteiro(v("OP95_Integracao_ClubPetro_Codigo="));
    o.Loja = v("OP95_Integracao_ClubPetro_Loja=");
    o.SoProdutos = OpcaoTF(v("OP95_Integracao_ClubPetro_RealizarPontuacaoSomenteProdutos="));
    return true;
}
