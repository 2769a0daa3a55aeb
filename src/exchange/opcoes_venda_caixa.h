#pragma once
// The back office's sale, payment and cash option files that no other area reads yet, and the
// partner files kept here beside the partners' own readers: each loader returns its group to the
// defaults (the settings marked kept excepted), takes its file over by the file's rule
// (common/arquivos_opcoes.h) and reads the values of a file that passed.
#include "common/valor.h"

#include <QString>
#include <QStringList>

struct OpcoesRessuprimento {  // WC6169053.PEMU, positional
    bool MedicaoNoFechamento = false;
    bool ChaveNFeObrigatoria = false;
    bool PedidoObrigatorio = false;
    bool EnvioAtivo = false;
    QString Token;  // the resupply service's bearer token: never logged nor shown
    int IntervaloMinutos = 0;
};

struct OpcoesNotaManual {  // WC6169045.PEMU and WC6169045_4.PEMU, saved as .DAT in the PDV folder
    bool SenhaAcesso = false;
    QString SenhaEspecialAcesso;
    int MaximoItens = 99;
    Valor ValorMaximoItem = Valor::deInteiro(1000);
    bool SomenteFuncionariosAutorizados = false;
    bool NumeroEditavel = false, DataEditavel = false;
    bool SenhaAlteracao = false;
    QString SenhaEspecialAlteracao;
    bool AbrirCaixaEmContingencia = false, FecharCaixaEmContingencia = false;
    QStringList FuncionariosAutorizados;
};

struct OpcoesCupomTroco {  // WC6169056.PEMU
    bool Ativo = false;
};

struct OpcoesColetaBiometrica {  // WC6169049.PEMU
    bool ColetaNoPDV = false;
};

struct OpcoesIdentificacaoCartao {  // WC6169058.PEMU
    int CampoIdentificacao = 2;
    bool Desabilitar = false;
    QString FormasSemIdentificacao;
};

struct OpcoesValeCliente {  // WC616964.PEMU
    int TempoBloqueio = 20;
    QString SenhaDesbloqueio;  // never logged nor shown
    bool BloqueioAtivo = false;
    bool LimitarAbastecimentos = false;
    int MaximoAbastecimentos = 1;
};

// The mix files as the option load keeps them (the ranking screen reads its own, reports/mix_vendas.h).
struct OpcoesMixRetaguarda {  // WC616988_GERAL/_BASE/_DESTACADO.PEMU
    bool ValoresEmReais = true;
    QString IndicesBase, DescricaoBase;            // the indexes are kept when the file is missing
    QString IndicesDestacado, DescricaoDestacado;
};

struct GruposSemEstoque {  // WC616988_GRUPOS_EXCECAO.PEMU, read in place
    bool Ativo = false;
    QStringList Grupos;
};

struct OpcoesDotzRetaguarda {  // WC6169077.PEMU as the back office gives it
    bool Ativo = false;
    Valor PontosPorReal = Valor::deBruto(5000);  // 0.50
    QString CodigoPromocao;                      // kept when the file is missing
    bool SemPontosCorrentistas = true;
    int MaximoPontosTransacao = 500;
};

struct OpcoesClubPetroRetaguarda {  // WC6169095.PEMU, working copy WC6169095.SET
    bool Ativa = false;
    int64_t Codigo = 0;
    QString Loja;
    bool SoProdutos = false;
};

OpcoesRessuprimento& opcoesRessuprimento();
OpcoesNotaManual& opcoesNotaManual();
OpcoesCupomTroco& opcoesCupomTroco();
OpcoesColetaBiometrica& opcoesColetaBiometrica();
OpcoesIdentificacaoCartao& opcoesIdentificacaoCartao();
OpcoesValeCliente& opcoesValeCliente();
OpcoesMixRetaguarda& opcoesMix();
GruposSemEstoque& gruposSemEstoque();
OpcoesDotzRetaguarda& opcoesDotzRetaguarda();
OpcoesClubPetroRetaguarda& opcoesClubPetroRetaguarda();

void CarregueTabelaWC6169053();
// True: the share copies that pass are read and saved check-lined in the PDV folder; false: the
// saved copies are read (start-up).
void CarregueTabelaWC6169045(bool daShare);
// The caller's list receives the file's lines.
void CarregueOpcoesCupomTroco(QStringList& lista);
void CarregueOpcaoColetaBiometrica(QStringList& lista);
void CarregueOpcoesIdentificacaoCartao();
void CarregueOpcoesValeCliente();
void CarregueOpcoesMix();
void CarregueGruposSemEstoque();
// A stand-alone run keeps Dotz off.
bool CarregueOpcoesDotzRetaguarda();
bool CarregueOpcoesClubPetroRetaguarda();
